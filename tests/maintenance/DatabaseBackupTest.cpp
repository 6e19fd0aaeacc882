/*
 * Tests DatabaseBackup::copy and the lock it copies under. The Backup fixture adds an archives
 * folder beside the sample database, and the tests check the archive's bytes, its mode and the
 * folder's listing. An archive must be an exact copy readable by its owner only; an older archive
 * is replaced, or left whole when the copy fails; and leftover temporary files of the same name
 * are removed. The last test uses the sqlite3 shell as a second program to show that a
 * LockedDatabaseFile keeps writers out while it is held and while it copies.
 */
#include "DatabaseBackup.h"
#include "AppError.h"
#include "LockedDatabaseFile.h"
#include "ReplacingFile.h"
#include "SampleDatabaseFixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace zanvoro;

namespace {

class Backup : public test::SampleDatabaseFixture {
protected:
    QString archive(const QString& name = QStringLiteral("cards.KX")) const {
        return dir.file(QStringLiteral("archives/") + name);
    }
    void SetUp() override {
        SampleDatabaseFixture::SetUp();
        // Only archives/ is made, so a path under any other folder, such as nowhere/, has no
        // folder to go in.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("archives")));
    }
    void writeFile(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

TEST_F(Backup, ArchiveIsTheDatabaseFileByteForByteAndReadableByItsOwnerAlone) {
    const QByteArray before = bytes(databasePath());
    DatabaseBackup::copy(databasePath(), archive());
    EXPECT_EQ(bytes(archive()), before);
    EXPECT_EQ(mode(archive()), 0600u);
    EXPECT_EQ(filesIn(dir.file(QStringLiteral("archives"))), QStringList{QStringLiteral("cards.KX")});
}

// Where the kernel cannot copy between the two file systems, the bytes go through the engine.
TEST_F(Backup, AnArchiveOnAnotherFileSystemIsTheSameBytes) {
    // /dev/shm is a separate memory file system; where it cannot be used the test is skipped.
    QTemporaryDir memory(QStringLiteral("/dev/shm/zanvoro-backup-XXXXXX"));
    if (!memory.isValid())
        GTEST_SKIP() << "no /dev/shm";
    const QString path = memory.filePath(QStringLiteral("cards.KX"));
    DatabaseBackup::copy(databasePath(), path);
    EXPECT_EQ(bytes(path), bytes(databasePath()));
    EXPECT_EQ(mode(path), 0600u);
}

TEST_F(Backup, ReplacesAnExistingArchive) {
    writeFile(archive(), "an older archive");
    DatabaseBackup::copy(databasePath(), archive());
    EXPECT_EQ(bytes(archive()), bytes(databasePath()));
    EXPECT_EQ(mode(archive()), 0600u);
}

// A backup stopped halfway leaves its temporary file beside the archive; the next backup to the
// same name removes it, and nothing else.
TEST_F(Backup, RemovesWhatAnEarlierBackupToTheSameNameLeft) {
    // The names to be removed are the archive's name, .part- and six letters or digits. The others
    // differ by a five- or seven-character tail or by another archive name, and must stay.
    const QStringList leftovers = {QStringLiteral("cards.KX.part-AbC123"),
                                   QStringLiteral("cards.KX.part-zz9zz9")};
    const QStringList others = {QStringLiteral("cards.KX.part-notes"),
                                QStringLiteral("cards.KX.part-AbC1234"),
                                QStringLiteral("other.KX.part-AbC123")};
    for (const QString& name : leftovers + others)
        writeFile(archive(name), "part");
    DatabaseBackup::copy(databasePath(), archive());
    QStringList expected = others + QStringList{QStringLiteral("cards.KX")};
    expected.sort();
    EXPECT_EQ(filesIn(dir.file(QStringLiteral("archives"))), expected);
}

TEST_F(Backup, FailedCopyLeavesAnExistingArchiveAsItWas) {
    writeFile(archive(), "an older archive");
    // The source file does not exist, so the copy fails with the older archive untouched and no
    // temporary file left beside it.
    EXPECT_THROW(DatabaseBackup::copy(dir.file(QStringLiteral("DataBase/missing.mdb")), archive()), AppError);
    EXPECT_EQ(bytes(archive()), QByteArray("an older archive"));
    EXPECT_EQ(filesIn(dir.file(QStringLiteral("archives"))), QStringList{QStringLiteral("cards.KX")});
}

TEST_F(Backup, ArchiveInAFolderThatDoesNotExistFails) {
    EXPECT_THROW(DatabaseBackup::copy(databasePath(), dir.file(QStringLiteral("nowhere/cards.KX"))),
                 AppError);
}

TEST_F(Backup, RefusesToOverwriteTheDatabaseItself) {
    const QByteArray before = bytes(databasePath());
    EXPECT_THROW(DatabaseBackup::copy(databasePath(), databasePath()), AppError);
    EXPECT_EQ(bytes(databasePath()), before);
    // A write after the refusal shows that the refused copy left no lock on the database.
    run(QStringLiteral("insert into ClassSet values (9, 0, 'after')"));
    EXPECT_EQ(scalarIn(databasePath(), QStringLiteral("select Name from ClassSet where ID = 9")).toString(),
              QStringLiteral("after"));
}

// Another program writing to the database: the engine's shell, waiting for no lock.
bool writtenByAnotherProgram(const QString& database, const QString& sql, QString& error) {
    QProcess shell;
    // .timeout 0 makes the shell fail at once on a lock instead of waiting; success needs a normal
    // exit, code 0 and no text on standard error.
    shell.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-cmd"), QStringLiteral(".timeout 0"), database, sql});
    shell.waitForFinished(10000);
    error = QString::fromUtf8(shell.readAllStandardError());
    return shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0 && error.isEmpty();
}

// While the file is copied no program can write to it, so an archive is never a torn database;
// the copy itself keeps the lock in force.
TEST_F(Backup, NoOtherProgramWritesWhileTheFileIsHeld) {
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    const QString insert = QStringLiteral("insert into ClassSet values (9, 0, 'late')");
    QString error;
    {
        // The lock lasts as long as held. Inside this block both writes fail with a locked error,
        // once before copyTo and once after it, and after the block the same insert succeeds.
        const LockedDatabaseFile held(databasePath());
        EXPECT_FALSE(writtenByAnotherProgram(databasePath(), insert, error));
        EXPECT_TRUE(error.contains(QStringLiteral("locked"))) << error.toStdString();
        ReplacingFile archive(dir.file(QStringLiteral("archives/held.KX")));
        held.copyTo(archive.descriptor());
        EXPECT_FALSE(writtenByAnotherProgram(databasePath(), insert, error));
        EXPECT_TRUE(error.contains(QStringLiteral("locked"))) << error.toStdString();
    }
    EXPECT_TRUE(writtenByAnotherProgram(databasePath(), insert, error)) << error.toStdString();
}

} // namespace
