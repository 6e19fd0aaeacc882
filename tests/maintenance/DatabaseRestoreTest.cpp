/*
 * Tests DatabaseRestore: checkCardDatabase, which refuses files that are not card databases, and
 * putInPlace, which puts an archive in the database's place and keeps the replaced file at
 * keptPath. The Restore fixture archives the sample database and then changes the live file, so a
 * restored database and the previous one can be told apart; liveBefore holds the previous bytes.
 * Failures are checked against those bytes, the kept file and a connection that still works. Other
 * tests cover an archive on another file system, a leftover journal, a failed folder flush and a
 * full disk.
 */
#include "DatabaseRestore.h"
#include "AppError.h"
#include "CrashJournal.h"
#include "DatabaseBackup.h"
#include "FileIo.h"
#include "SampleDatabaseFixture.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <cerrno>

using namespace zanvoro;
using zanvoro::test::changedRegionsIgnoringJournal;
using zanvoro::test::leaveCrashJournal;
using zanvoro::test::SampleDatabaseFixture;

namespace {

class Restore : public test::SampleDatabaseFixture {
protected:
    void SetUp() override {
        SampleDatabaseFixture::SetUp();
        archive = dir.file(QStringLiteral("cards.KX"));
        // The archive is taken before the changes below, so it holds the sample data without them.
        DatabaseBackup::copy(databasePath(), archive);
        // What the archive holds differs from the live file from here on.
        run(QStringLiteral("update UserName set Passwordchk = 'changed'"));
        run(QStringLiteral("delete from NameCard where ID = 1"));
        run(QStringLiteral("insert into ClassSet values (7, 0, '新类')"));
        liveBefore = bytes(databasePath());
    }
    QString kept() const { return DatabaseRestore::keptPath(databasePath()); }
    QString journal() const { return DatabaseRestore::journalPath(databasePath()); }
    QStringList databaseFolder() const { return filesIn(QFileInfo(databasePath()).absolutePath()); }
    void writeFile(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Checks the bytes first and writes last: the insert shows the connection can still write, but
    // it changes the file, so liveBefore no longer matches afterwards.
    void expectPreviousInForce() {
        EXPECT_EQ(bytes(databasePath()), liveBefore);
        EXPECT_TRUE(dm.conn.isOpen());
        EXPECT_EQ(scalar(QStringLiteral("select Passwordchk from UserName")).toString(),
                  QStringLiteral("changed"));
        run(QStringLiteral("insert into ClassSet values (8, 0, 'usable')"));
    }

    QString archive;
    QByteArray liveBefore;
};

TEST_F(Restore, PutsTheArchiveInPlaceAndKeepsThePreviousFile) {
    DatabaseRestore::checkCardDatabase(archive);
    DatabaseRestore::putInPlace(dm, archive);
    expectRestoredFrom(archive);
    EXPECT_EQ(bytes(kept()), liveBefore);
    EXPECT_EQ(mode(databasePath()), 0600u);
    // Only the database and its .bak remain, so no temporary or journal file is left in the
    // folder.
    EXPECT_EQ(databaseFolder(),
              QStringList({QStringLiteral("NameCardV20.mdb"), QStringLiteral("NameCardV20.mdb.bak")}));
}

// Where the kernel cannot copy between the two file systems, the bytes are read and written.
TEST_F(Restore, AnArchiveOnAnotherFileSystemIsPutInPlace) {
    QTemporaryDir memory(QStringLiteral("/dev/shm/zanvoro-restore-XXXXXX"));
    if (!memory.isValid())
        GTEST_SKIP() << "no /dev/shm";
    const QString elsewhere = memory.filePath(QStringLiteral("cards.KX"));
    ASSERT_TRUE(QFile::copy(archive, elsewhere));
    DatabaseRestore::putInPlace(dm, elsewhere);
    expectRestoredFrom(archive);
}

// The second restore keeps the file the first one made, and the folder still holds two files, so a
// restore replaces the kept file rather than adding another.
TEST_F(Restore, KeepsOneGenerationOnly) {
    DatabaseRestore::putInPlace(dm, archive);
    const QByteArray restored = bytes(databasePath());
    DatabaseRestore::putInPlace(dm, archive);
    EXPECT_EQ(bytes(kept()), restored);
    EXPECT_EQ(databaseFolder().size(), 2);
}

// Missing makes nothing at the path, File writes content there, and Folder makes a folder of that
// name.
struct NotACardDatabase {
    const char* name;
    enum { Missing, File, Folder } kind;
    QByteArray content;
};

class RefusedArchive : public Restore, public ::testing::WithParamInterface<NotACardDatabase> {};

TEST_P(RefusedArchive, IsNotPutInPlace) {
    const NotACardDatabase& c = GetParam();
    const QString path = dir.file(QString::fromLatin1(c.name));
    if (c.kind == NotACardDatabase::File)
        writeFile(path, c.content);
    if (c.kind == NotACardDatabase::Folder) {
        ASSERT_TRUE(QDir().mkpath(path));
    }
    EXPECT_THROW(DatabaseRestore::checkCardDatabase(path), AppError);
    EXPECT_EQ(bytes(databasePath()), liveBefore);
    EXPECT_FALSE(QFileInfo::exists(kept()));
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedArchive,
                         ::testing::Values(NotACardDatabase{"missing.KX", NotACardDatabase::Missing, {}},
                                           NotACardDatabase{"text.KX", NotACardDatabase::File,
                                                            "这不是名片数据库\n"},
                                           NotACardDatabase{"empty.KX", NotACardDatabase::File, {}},
                                           NotACardDatabase{"folder.KX", NotACardDatabase::Folder, {}}));

TEST_F(Restore, RefusesADatabaseWithoutTheCardTables) {
    const QString other = dir.file(QStringLiteral("other.KX"));
    {
        // A named connection keeps this file apart from the fixture's; it is removed only after
        // the block, once db no longer exists and nothing uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(other);
        ASSERT_TRUE(db.open());
        for (const char* table : {"NameCard", "NoteCard", "ClassSet", "UserName", "BackDate"})
            QSqlQuery(db).exec(QStringLiteral("create table %1 (x)").arg(QString::fromLatin1(table)));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    EXPECT_THROW(DatabaseRestore::checkCardDatabase(other), AppError);
}

TEST_F(Restore, ChecksWithoutWritingToTheArchive) {
    const QByteArray before = bytes(archive);
    DatabaseRestore::checkCardDatabase(archive);
    EXPECT_EQ(bytes(archive), before);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("cards.KX")});
}

TEST_F(Restore, AFailedCopyLeavesThePreviousDatabaseInForce) {
    // This first restore leaves a kept file of an earlier generation, which the failed restore
    // below must leave unchanged.
    DatabaseRestore::putInPlace(dm, archive); // a .bak of an earlier generation
    const QByteArray olderKept = bytes(kept());
    run(QStringLiteral("update UserName set Passwordchk = 'changed'"));
    liveBefore = bytes(databasePath());
    EXPECT_THROW(DatabaseRestore::putInPlace(dm, dir.file(QStringLiteral("gone.KX"))), AppError);
    expectPreviousInForce();
    EXPECT_EQ(bytes(kept()), olderKept);
    EXPECT_EQ(databaseFolder().size(), 2);
}

TEST_F(Restore, AFileTheEngineCannotOpenIsTakenBackOut) {
    const QString garbage = dir.file(QStringLiteral("garbage.KX"));
    // 8192 bytes of x are no database; putInPlace is called without checkCardDatabase, so the
    // engine's refusal has to undo the move.
    writeFile(garbage, QByteArray(8192, 'x'));
    EXPECT_THROW(DatabaseRestore::putInPlace(dm, garbage), AppError);
    expectPreviousInForce();
}

TEST_F(Restore, ALeftoverJournalIsNeverAppliedToTheRestoredDatabase) {
    dm.conn.close();
    // With the connection closed, a crash journal is left beside the file. A positive count of
    // changed regions means the file without its journal is not in its committed state.
    leaveCrashJournal(databasePath());
    ASSERT_TRUE(QFileInfo::exists(journal()));
    ASSERT_GT(changedRegionsIgnoringJournal(databasePath()), 0);

    DatabaseRestore::putInPlace(dm, archive);

    expectRestoredFrom(archive);
    EXPECT_FALSE(QFileInfo::exists(journal()));
    EXPECT_EQ(scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    // The journal went back into the file it belonged to, which is kept whole.
    EXPECT_EQ(changedRegionsIgnoringJournal(kept()), 0);
    EXPECT_EQ(scalarIn(kept(), QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(scalarIn(kept(), QStringLiteral("select Passwordchk from UserName")).toString(),
              QStringLiteral("changed"));
}

// The folder cannot be flushed once the restored file has its name: the restore has happened, and
// is reported so; the replaced file stays kept.
TEST_F(Restore, AFolderThatCannotBeFlushedAfterTheRenameStillRestores) {
    // Directory syncs fail with EIO from here on; the destructor below turns them back on at the
    // end of the test even if a check fails, so later tests are not affected.
    FileIo::failDirectorySyncs(EIO);
    struct SyncsWorkAgain {
        ~SyncsWorkAgain() { FileIo::failDirectorySyncs(0); }
    } syncsWorkAgain;
    EXPECT_NO_THROW(DatabaseRestore::putInPlace(dm, archive));
    expectRestoredFrom(archive);
    EXPECT_EQ(bytes(kept()), liveBefore);
    // The kept file is a separate file, not a second name for the restored database.
    EXPECT_FALSE(FileIo::sameFile(databasePath(), kept()));
}

// The copy of the archive does not fit beside the database: the restore ends there, with the
// system's cause, and the database, its kept file and the folder are as they were.
TEST(RestoreOnAFullDisk, LeavesTheDatabaseAndItsKeptFileAsTheyWere) {
    const test::TempDir elsewhere;
    // The archive is a card database in another folder, enlarged with a 300-character note for
    // each Zip row.
    const QString archive = elsewhere.makeCardDatabase();
    {
        DbConnection big(archive);
        big.exec(QStringLiteral("insert into NoteCard (Card_ID, Note_Txt) select ID, :t from Zip"),
                 {{QStringLiteral("t"), QString(300, u'n')}});
    }
    const test::TempDir another;
    const QByteArray model = SampleDatabaseFixture::bytes(another.makeCardDatabase());
    // The disk holds three times a fresh database's bytes plus 64 KiB: the fresh database and a
    // kept file of the same size fit, leaving about one more such file of room.
    const test::SmallDisk disk(model.size() * 3 + 64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    TDM dm(disk.path());
    dm.DataModuleCreate();
    const QString database = dm.databasePath();
    const QString kept = DatabaseRestore::keptPath(database);
    {
        // A kept file from an earlier restore is put on the small disk so the test can see that it
        // is not replaced.
        QFile older(kept);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write(model);
    }
    const QByteArray before = SampleDatabaseFixture::bytes(database);
    try {
        DatabaseRestore::putInPlace(dm, archive);
        ADD_FAILURE() << "restored on a full disk";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("No space left on device")))
            << error.message().toStdString();
    }
    EXPECT_TRUE(dm.conn.isOpen());
    EXPECT_EQ(SampleDatabaseFixture::bytes(database), before);
    EXPECT_EQ(SampleDatabaseFixture::bytes(kept), model);
    EXPECT_EQ(SampleDatabaseFixture::filesIn(QFileInfo(database).absolutePath()),
              QStringList({QStringLiteral("NameCardV20.mdb"), QStringLiteral("NameCardV20.mdb.bak")}));
    dm.conn.close();
}

} // namespace
