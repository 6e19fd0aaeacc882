#include "DatabaseRestore.h"
#include "AppError.h"
#include "DatabaseBackup.h"
#include "MaintenanceFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

using namespace zanvoro;

namespace {

class Restore : public test::MaintenanceFixture {
protected:
    void SetUp() override {
        MaintenanceFixture::SetUp();
        archive = dir.file(QStringLiteral("cards.KX"));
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
    void expectArchiveInForce() {
        EXPECT_EQ(bytes(databasePath()), bytes(archive));
        EXPECT_TRUE(dm.conn.isOpen());
        EXPECT_EQ(scalar(QStringLiteral("select Passwordchk from UserName")).toString(),
                  QStringLiteral("secret"));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from NameCard")).toInt(), 3);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from ClassSet")).toInt(), 2);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from NoteCard")).toInt(), 2);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from Zip")).toInt(), 3148);
    }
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
    DatabaseRestore::putInPlace(dm.conn, archive);
    expectArchiveInForce();
    EXPECT_EQ(bytes(kept()), liveBefore);
    EXPECT_EQ(mode(databasePath()), 0600u);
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
    DatabaseRestore::putInPlace(dm.conn, elsewhere);
    expectArchiveInForce();
}

TEST_F(Restore, KeepsOneGenerationOnly) {
    DatabaseRestore::putInPlace(dm.conn, archive);
    const QByteArray restored = bytes(databasePath());
    DatabaseRestore::putInPlace(dm.conn, archive);
    EXPECT_EQ(bytes(kept()), restored);
    EXPECT_EQ(databaseFolder().size(), 2);
}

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
    DatabaseRestore::putInPlace(dm.conn, archive); // a .bak of an earlier generation
    const QByteArray olderKept = bytes(kept());
    run(QStringLiteral("update UserName set Passwordchk = 'changed'"));
    liveBefore = bytes(databasePath());
    EXPECT_THROW(DatabaseRestore::putInPlace(dm.conn, dir.file(QStringLiteral("gone.KX"))), AppError);
    expectPreviousInForce();
    EXPECT_EQ(bytes(kept()), olderKept);
    EXPECT_EQ(databaseFolder().size(), 2);
}

TEST_F(Restore, AFileTheEngineCannotOpenIsTakenBackOut) {
    const QString garbage = dir.file(QStringLiteral("garbage.KX"));
    writeFile(garbage, QByteArray(8192, 'x'));
    EXPECT_THROW(DatabaseRestore::putInPlace(dm.conn, garbage), AppError);
    expectPreviousInForce();
}

// A journal of an interrupted transaction, as a crash leaves it beside the file: the file holds
// some pages the transaction changed, the journal those pages as they were.
void leaveCrashJournal(const QString& path) {
    const QString work = path + QStringLiteral(".work");
    ASSERT_TRUE(QFile::copy(path, work));
    const QString name = QStringLiteral("interrupted");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(work);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // No syncing writes the journal ready to be played back at once; a small page cache spills
        // changed pages into the file before the end of the transaction.
        ASSERT_TRUE(query.exec(QStringLiteral("pragma synchronous = off")));
        ASSERT_TRUE(query.exec(QStringLiteral("pragma cache_size = 10")));
        ASSERT_TRUE(query.exec(QStringLiteral("begin")));
        ASSERT_TRUE(query.exec(QStringLiteral("update Zip set 地区名称 = 地区名称 || 'x'")));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(work, path));
        ASSERT_TRUE(QFile::copy(work + QStringLiteral("-journal"), path + QStringLiteral("-journal")));
        ASSERT_TRUE(query.exec(QStringLiteral("rollback")));
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QFile::remove(work);
}

// The changed region names in the file at path as it stands, its journal ignored.
int changedRegionsIgnoringJournal(const QString& path) {
    QUrl url = QUrl::fromLocalFile(path);
    url.setQuery(QStringLiteral("immutable=1"));
    const QString name = QStringLiteral("as-it-stands");
    int changed = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("select count(*) from Zip where 地区名称 like '%x'")) &&
                query.next())
                changed = query.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return changed;
}

TEST_F(Restore, ALeftoverJournalIsNeverAppliedToTheRestoredDatabase) {
    dm.conn.close();
    leaveCrashJournal(databasePath());
    ASSERT_TRUE(QFileInfo::exists(journal()));
    ASSERT_GT(changedRegionsIgnoringJournal(databasePath()), 0);

    DatabaseRestore::putInPlace(dm.conn, archive);

    expectArchiveInForce();
    EXPECT_FALSE(QFileInfo::exists(journal()));
    EXPECT_EQ(scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    // The journal went back into the file it belonged to, which is kept whole.
    EXPECT_EQ(changedRegionsIgnoringJournal(kept()), 0);
    EXPECT_EQ(scalarIn(kept(), QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(scalarIn(kept(), QStringLiteral("select Passwordchk from UserName")).toString(),
              QStringLiteral("changed"));
}

} // namespace
