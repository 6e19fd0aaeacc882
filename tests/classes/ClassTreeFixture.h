#pragma once

#include "DbConnection.h"
#include "TTreeUtils.h"
#include "TempDir.h"

#include <QTreeWidget>
#include <QVariant>
#include <gtest/gtest.h>

namespace zanvoro::test {

struct ClassRow {
    int id;
    int parent;
    QVariant name; // a null QVariant stores NULL
};

// A fresh card database, the shared connection, one class tree view and its binding.
class ClassTreeFixture : public ::testing::Test {
protected:
    ClassTreeFixture();

    void addClasses(const QList<ClassRow>& rows);
    // One card per entry, filed under that class value.
    void addCards(const QVariantList& classes);
    void run(const QString& sql);
    QVariant scalar(const QString& sql);
    // Rows of ClassSet as "ID/PID/Name", by key.
    QStringList classRows();

    // Fills the view and waits until the classes are shown.
    void fill();
    QTreeWidgetItem* root() const { return tree.topLevelItem(0); }
    QTreeWidgetItem* node(int id);
    // "text:key(child,child)" for the whole view, depth first.
    QString shape() const;
    static bool allExpanded(const QTreeWidgetItem* item);

    static const QString kRoot;

    TempDir dir;
    DbConnection connection;
    QTreeWidget tree;
    TTreeUtils utils;
};

} // namespace zanvoro::test
