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
// two notes, with the shared connection open on it. Message boxes and file dialogs are scripted.
class MaintenanceFixture : public ::testing::Test {
public:
    // One value read from the database file at path on a connection of its own.
    static QVariant scalarIn(const QString& path, const QString& sql);
    static QByteArray bytes(const QString& path);
    // The permission bits of the file (0644, 0600 ...).
    static unsigned mode(const QString& path);
    // The names in a directory, sorted.
    static QStringList filesIn(const QString& directory);

    // Lets progress workers run behind each scripted message box, as they do behind a real one.
    static void runWorkersBehindMessages();
    // Serves the progress workers' requests until every worker has finished.
    static void waitForWorkers();
    // The texts of the message boxes shown so far.
    static QStringList shownTexts();

protected:
    void SetUp() override;
    void TearDown() override;

    void run(const QString& sql);
    QVariant scalar(const QString& sql);
    QString databasePath() const { return dm.databasePath(); }

    TempDir dir;
    TDM dm{dir.path()};
};

} // namespace zanvoro::test
