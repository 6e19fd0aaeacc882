#pragma once

#include "TDM.h"
#include "TempDir.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

namespace zanvoro::test {

// A program folder whose card database holds the password "secret", two classes, three cards and
// two notes, with the shared connection open on it.
class SampleDatabaseFixture : public ::testing::Test {
public:
    // One value read from the database file at path on a connection of its own.
    static QVariant scalarIn(const QString& path, const QString& sql);
    static QByteArray bytes(const QString& path);
    // The permission bits of the file (0644, 0600 ...).
    static unsigned mode(const QString& path);
    // The names in a directory, sorted.
    static QStringList filesIn(const QString& directory);

protected:
    void SetUp() override;

    void run(const QString& sql);
    QVariant scalar(const QString& sql);
    QString databasePath() const { return dm.databasePath(); }
    // The database file is now the archive, byte for byte, open, and holds the sample: its
    // password, classes, cards, notes and the regions of a new database.
    void expectRestoredFrom(const QString& archive);

    TempDir dir;
    TDM dm{dir.path()};
};

} // namespace zanvoro::test
