/*
 * Tests BackupRun on the sample database. A run copies the database file to the archive path and
 * then records that path and a time in BackDate, keeping a single log row. copy and log can also
 * be called separately, which lets a test make the logging fail after the copy.
 */
#include "BackupRun.h"
#include "AppError.h"
#include "DbError.h"
#include "LocaleText.h"
#include "SampleDatabaseFixture.h"

#include <QDir>
#include <QFileInfo>

namespace zanvoro::test {
namespace {

class BackupRunTest : public SampleDatabaseFixture {
protected:
    void SetUp() override {
        SampleDatabaseFixture::SetUp();
        // The archives folder must exist before any test copies into it; the test stops here if it
        // cannot be made.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("archives")));
    }
    QString archive(const QString& name) const { return dir.file(QStringLiteral("archives/") + name); }
    int logRows() { return scalar(QStringLiteral("select count(*) from BackDate")).toInt(); }
};

TEST_F(BackupRunTest, CopiesTheFileThenLogsTheArchive) {
    // Read before the run, so the comparison shows the archive was copied before the log row was
    // written.
    const QByteArray before = bytes(databasePath());
    BackupRun(dm.conn, archive(QStringLiteral("first.KX"))).run();
    // The archive is the file as it was before its log row was written.
    EXPECT_EQ(bytes(archive(QStringLiteral("first.KX"))), before);
    EXPECT_EQ(scalar(QStringLiteral("select BackDir from BackDate")).toString(),
              archive(QStringLiteral("first.KX")));
    EXPECT_TRUE(LocaleText::parseDateTime(scalar(QStringLiteral("select BackDate from BackDate")).toString())
                    .has_value());
}

TEST_F(BackupRunTest, TwoBackupsLeaveOneLogRowAndEachArchiveHoldsTheOneBefore) {
    BackupRun(dm.conn, archive(QStringLiteral("first.KX"))).run();
    // Marks the first log row, so the second archive shows which log it was copied with.
    run(QStringLiteral("update BackDate set BackDate = 'the first'"));
    BackupRun(dm.conn, archive(QStringLiteral("second.KX"))).run();
    EXPECT_EQ(logRows(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select BackDir from BackDate")).toString(),
              archive(QStringLiteral("second.KX")));
    EXPECT_EQ(scalarIn(archive(QStringLiteral("second.KX")), QStringLiteral("select BackDate from BackDate"))
                  .toString(),
              QStringLiteral("the first"));
}

TEST_F(BackupRunTest, AFailedCopyLogsNothing) {
    // The folder nowhere is never created, so the copy fails and the log must stay untouched.
    EXPECT_THROW(BackupRun(dm.conn, dir.file(QStringLiteral("nowhere/cards.KX"))).run(), AppError);
    EXPECT_EQ(logRows(), 0);
}

TEST_F(BackupRunTest, AnArchiveStaysWhenItsLogCannotBeWritten) {
    // Makes every insert into BackDate fail, so logging fails after the copy has succeeded.
    run(QStringLiteral(
        "create trigger no_log before insert on BackDate begin select raise(abort, 'no log'); end"));
    BackupRun backup(dm.conn, archive(QStringLiteral("kept.KX")));
    backup.copy();
    EXPECT_THROW(backup.log(), DbError);
    EXPECT_TRUE(QFileInfo::exists(archive(QStringLiteral("kept.KX"))));
    EXPECT_EQ(logRows(), 0);
}

} // namespace
} // namespace zanvoro::test
