/*
 * Checks what the data module does at start-up with a card database folder left by a restore that
 * was killed part way. The fixture builds three whole databases that differ only in their stored
 * password, then writes "previous" as the database and "older" as the kept file. Each test lays
 * out the files of one moment of the restore, starts the module and reads the password back. The
 * password shows which file the module took as the database, and the folder listing shows which
 * temporary and kept files it removed. The last test mixes the program's own leftover names with
 * look-alike names and checks that start-up removes the leftovers and keeps the rest.
 */
#include "InterruptedWrites.h"
#include "CardDatabase.h"
#include "CrashJournal.h"
#include "FolderLock.h"
#include "TDM.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace zanvoro;
using zanvoro::test::TempDir;

namespace {

// The folder of a card database as a restore killed at one of its steps leaves it: the database
// says "previous", the archive being restored "restored", the kept file of an earlier restore
// "older". Each test then starts the data module, as the program does at its next start.
class InterruptedRestore : public ::testing::Test {
protected:
    // The database and the kept file both exist from the start, so each test only adds or renames
    // what its step of the restore would have done. The part name has six characters after
    // "part-", the same form as the leftovers that the last test expects start-up to remove.
    void SetUp() override {
        database = dir.makeCardDatabase();
        kept = CardDatabase::keptPath(database);
        part = database + QStringLiteral(".part-Xy12Z9");
        // Each call builds its own database, so the three contents differ only in the Passwordchk
        // value, which is what startAndReadPassword reports.
        restored = withPassword(QStringLiteral("restored"));
        older = withPassword(QStringLiteral("older"));
        previous = withPassword(QStringLiteral("previous"));
        write(database, previous);
        write(kept, older);
    }

    // The database as it would be with that password.
    QByteArray withPassword(const QString& password) {
        // Each password gets its own file named after it, so the three builds do not overwrite one
        // another.
        const QString path = dir.file(QStringLiteral("model/") + password + QStringLiteral(".mdb"));
        CardDatabase::create(path);
        DbConnection connection(path);
        connection.exec(QStringLiteral("update UserName set Passwordchk = :p"),
                        {{QStringLiteral("p"), password}});
        // The connection is closed first, so no connection still holds the file when its bytes are
        // taken.
        connection.close();
        return read(path);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        // EXPECT rather than ASSERT because gtest's fatal assertions can only be used in functions
        // that return void, and this one returns the content.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
    static void write(const QString& path, const QByteArray& content) {
        QFile file(path);
        // Truncate lets a shorter content fully replace a longer one, for example half an archive,
        // or previous written over older.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(content);
    }
    static void rename(const QString& from, const QString& to) {
        // This uses the C library rename rather than QFile::rename, which refuses to overwrite an
        // existing target. The second test renames the database over the existing kept file, as a
        // one-step replacement.
        ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    }
    QStringList folder() const {
        // Hidden files are included so that dot files left behind would show. The list is sorted
        // by name so it compares in order with the expected lists.
        return QFileInfo(database).absoluteDir().entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString startAndReadPassword() {
        // Starting the module is where the folder is inspected and repaired. The password is then
        // read from whatever file the module opened.
        dm.DataModuleCreate();
        return dm.conn.scalar(QStringLiteral("select Passwordchk from UserName")).toString();
    }

    // Declared before dm, so the folder exists before the module is built from its path and is
    // removed only after the module is destroyed.
    TempDir dir;
    TDM dm{dir.path()};
    QString database, kept, part;
    QByteArray restored, older, previous;
};

TEST_F(InterruptedRestore, KilledWhileTheNewFileWasWritten) {
    // Only half of the restored archive reached the part file and no rename happened. The database
    // must stay previous, the kept file stays older, and the part file is removed.
    write(part, restored.left(restored.size() / 2));
    EXPECT_EQ(startAndReadPassword(), QStringLiteral("previous"));
    EXPECT_EQ(read(kept), older);
    EXPECT_EQ(folder(),
              QStringList({QStringLiteral("NameCardV20.mdb"), QStringLiteral("NameCardV20.mdb.bak")}));
}

TEST_F(InterruptedRestore, KilledBetweenKeepingThePreviousFileAndPuttingTheNewOneInPlace) {
    write(part, restored);
    // The database was moved over the kept name, leaving no database. Start-up must move the kept
    // file back, so only the database name remains, holding previous, and the complete part file
    // is dropped.
    rename(database, kept);
    EXPECT_EQ(startAndReadPassword(), QStringLiteral("previous"));
    EXPECT_EQ(read(database), previous);
    EXPECT_EQ(folder(), QStringList{QStringLiteral("NameCardV20.mdb")});
}

// The previous file had a journal the restore could not roll back: it moved with its file, and
// comes back with it.
TEST_F(InterruptedRestore, KilledBetweenTheRenamesTheJournalComesBackWithItsFile) {
    test::leaveCrashJournal(database);
    // Makes sure the journal left behind really has something to undo, so the checks that follow
    // show it was used.
    ASSERT_GT(test::changedRegionsIgnoringJournal(database), 0);
    write(part, restored);
    rename(database, kept);
    // The journal moves with its file, as the restore does, so after this step it sits under the
    // kept name.
    rename(CardDatabase::journalPath(database), CardDatabase::journalPath(kept));
    EXPECT_EQ(startAndReadPassword(), QStringLiteral("previous"));
    EXPECT_EQ(dm.conn.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(dm.conn.scalar(QStringLiteral("select count(*) from Zip where 地区名称 like '%x'")).toInt(), 0);
    // The journal came back with the kept file, so nothing is left under the kept name.
    EXPECT_FALSE(QFileInfo::exists(CardDatabase::journalPath(kept)));
}

TEST_F(InterruptedRestore, KilledAfterTheNewFileWentInPlace) {
    // Both renames are done: the kept name holds previous and the database holds restored.
    // Start-up must keep the restored file and leave the kept one as it is.
    write(kept, previous);
    write(database, restored);
    EXPECT_EQ(startAndReadPassword(), QStringLiteral("restored"));
    EXPECT_EQ(read(kept), previous);
}

// Earlier versions kept the previous file as a second name of the database file: killed before
// the new file went in, both names stayed on one file, and every later write changed the kept one.
TEST_F(InterruptedRestore, AKeptFileThatIsASecondNameOfTheDatabaseBecomesACopy) {
    ASSERT_TRUE(QFile::remove(kept));
    // A hard link puts both names on one file, so any write through the database name would also
    // change the kept name.
    ASSERT_EQ(::link(QFile::encodeName(database).constData(), QFile::encodeName(kept).constData()), 0);
    write(part, restored);
    EXPECT_EQ(startAndReadPassword(), QStringLiteral("previous"));
    // If the kept name were still a link, this later write would show through it. Reading previous
    // there shows it was made a separate copy.
    dm.conn.exec(QStringLiteral("update UserName set Passwordchk = 'later'"));
    EXPECT_EQ(read(kept), previous);
    EXPECT_EQ(folder(),
              QStringList({QStringLiteral("NameCardV20.mdb"), QStringLiteral("NameCardV20.mdb.bak")}));
}

TEST_F(InterruptedRestore, NothingIsTouchedWhileAnotherCopyOfTheProgramReplacesTheFile) {
    write(part, restored.left(100));
    // Holds the folder lock the way a restore does. Wait::Never means the constructor does not
    // block, hence the held() check.
    const FolderLock restoreUnderWay(database, FolderLock::Wait::Never);
    ASSERT_TRUE(restoreUnderWay.held());
    EXPECT_EQ(startAndReadPassword(), QStringLiteral("previous"));
    // The part file survives because the lock shows a restore may still be writing it.
    EXPECT_TRUE(QFileInfo::exists(part));
}

// Only the program's own temporary names go; anything else the folder holds stays.
TEST(InterruptedWrites, StartUpRemovesTheProgramsOwnLeftoversOnly) {
    TempDir dir;
    const QString database = dir.makeCardDatabase();
    const QDir folder = QFileInfo(database).absoluteDir();
    // Leftovers are part names with exactly six characters after "part-", including the kept
    // file's own part name, and names ending in .new, .converted and their journal forms.
    const QStringList leftovers = {QStringLiteral("NameCardV20.mdb.part-AbC123"),
                                   QStringLiteral("NameCardV20.mdb.bak.part-000000"),
                                   QStringLiteral("NameCardV20.mdb.new"),
                                   QStringLiteral("NameCardV20.mdb.new-journal"),
                                   QStringLiteral("NameCardV20.mdb.converted"),
                                   QStringLiteral("NameCardV20.mdb.converted-journal"),
                                   QStringLiteral("NameCardV20.mdb.converted.converting"),
                                   QStringLiteral("NameCardV20.mdb.converted.converting.new-journal")};
    // Kept: five- and seven-character suffixes, a suffix of a different form, another file's part
    // name, and a .new name that does not belong to the database.
    const QStringList others = {QStringLiteral("NameCardV20.mdb"),
                                QStringLiteral("NameCardV20.mdb.bak"),
                                QStringLiteral("NameCardV20.mdb.jet"),
                                QStringLiteral("NameCardV20.mdb.part-AbC12"),
                                QStringLiteral("NameCardV20.mdb.part-AbC1234"),
                                QStringLiteral("NameCardV20.mdb.part-notes"),
                                QStringLiteral("cards.KX.part-AbC123"),
                                QStringLiteral("notes.new")};
    // Names that makeCardDatabase already made are left as they are; the rest are created empty.
    for (const QString& name : leftovers + others)
        if (!QFileInfo::exists(folder.filePath(name))) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    TDM dm(dir.path());
    dm.DataModuleCreate();
    // Sorted because entryList returns names in name order.
    QStringList expected = others;
    expected.sort();
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

} // namespace
