#pragma once

#include "DbConnection.h"
#include "TempDir.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

namespace zanvoro::test {

struct ClassRow {
    int id;
    int parent;
    QVariant name; // a null QVariant stores NULL
};

// A fresh card database and the shared connection to it, for work on the class table.
class ClassTableFixture : public ::testing::Test {
protected:
    ClassTableFixture();

    void addClasses(const QList<ClassRow>& rows);
    // One card per entry, filed under that class value.
    void addCards(const QVariantList& classes);
    // A with B (and C below it) and D below it, E beside A; a card in each of A, B and C.
    void addBranchesWithCards();
    // How many transactions the engine committed on the connection while work ran.
    int commitsDuring(const std::function<void()>& work);
    void run(const QString& sql);
    QVariant scalar(const QString& sql);
    // Rows of ClassSet as "ID/PID/Name", by key.
    QStringList classRows();

    TempDir dir;
    DbConnection connection;
};

} // namespace zanvoro::test
