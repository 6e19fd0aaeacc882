/*
 * Exercises start-up of the card database through TDM::DataModuleCreate: where the DataBase folder
 * and NameCardV20.mdb are found or made, what a new file holds, how foreign or table-less files
 * fail with the engine's own message, and which permissions the folder and file end with. Each
 * test works in its own TempDir and reads results back through the program's connection (dm.conn),
 * SqlDataset or plain file reads. Two small helpers give a scalar through DatabaseRows and a
 * file's raw bytes, the latter so a test can show a file was left byte-for-byte as it was.
 */
#include "CardDatabase.h"
#include "DatabaseRows.h"
#include "DbError.h"
#include "SqlDataset.h"
#include "TDM.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zanvoro;
using zanvoro::test::TempDir;

namespace {

// Forwards to DatabaseRows::scalar so the tests can write scalar(conn, sql) without the namespace.
QVariant scalar(DbConnection& conn, const QString& sql) {
    return zanvoro::test::DatabaseRows::scalar(conn, sql);
}

// A failed open is recorded as a test failure and then yields an empty array, which differs from
// any non-empty expected content.
QByteArray readAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST(CardDatabase, FirstStartMakesTheDirectoryAndANewCardDatabase) {
    TempDir dir;
    TDM dm(dir.path());
    dm.DataModuleCreate();
    EXPECT_EQ(dm.databasePath(), QDir(dir.path()).filePath(QStringLiteral("DataBase/NameCardV20.mdb")));
    ASSERT_TRUE(QFile::exists(dm.databasePath()));
    // Only the finished file may remain; a leftover with the ".new" suffix beside it fails the
    // test.
    EXPECT_FALSE(QFile::exists(dm.databasePath() + QStringLiteral(".new")));

    // The four card tables start empty while UserName holds exactly one row, whose Passwordchk is
    // empty and whose REGCHK reads true.
    for (const char* table : {"NameCard", "NoteCard", "ClassSet", "BackDate"})
        EXPECT_EQ(scalar(dm.conn, QStringLiteral("select count(*) from ") + QLatin1String(table)).toInt(), 0)
            << table;
    EXPECT_EQ(scalar(dm.conn, QStringLiteral("select count(*) from UserName")).toInt(), 1);

    SqlDataset user(dm.conn);
    user.setSql(QStringLiteral("select * from username"));
    user.open();
    EXPECT_EQ(user.fieldByName(QStringLiteral("Passwordchk")).asString(), QString());
    EXPECT_TRUE(user.fieldByName(QStringLiteral("REGCHK")).asBoolean());
}

TEST(CardDatabase, NewDatabaseHoldsThePostalCodeTable) {
    TempDir dir;
    TDM dm(dir.path());
    dm.DataModuleCreate();
    // A new file carries 3148 postal code rows; the lookup below binds the region name on a
    // non-ASCII column and checks one row's fields.
    EXPECT_EQ(scalar(dm.conn, QStringLiteral("select count(*) from Zip")).toInt(), 3148);

    SqlDataset zip(dm.conn);
    zip.setSql(QStringLiteral("select * from Zip where 地区名称 = :name"));
    zip.setParam(QStringLiteral("name"), QStringLiteral("北京市"));
    zip.open();
    ASSERT_EQ(zip.recordCount(), 1);
    EXPECT_EQ(zip.fieldByName(QStringLiteral("所属")).asString(), QStringLiteral("北京"));
    EXPECT_EQ(zip.fieldByName(QStringLiteral("邮政编码")).asString(), QStringLiteral("100000"));
    EXPECT_EQ(zip.fieldByName(QStringLiteral("电话区号")).asString(), QStringLiteral("010"));
    EXPECT_EQ(zip.fieldByName(QStringLiteral("ID")).asInteger(), 1);
}

TEST(CardDatabase, TextComparesWithoutRegardToLetterCase) {
    TempDir dir;
    TDM dm(dir.path());
    dm.DataModuleCreate();
    // The card is stored as 'Smith' and found by '=' against 'SMITH' and by LIKE, while table and
    // column names are written in other cases ("namecard", "NAME").
    dm.conn.exec(QStringLiteral("insert into NameCard (ID, Name) values (1, 'Smith')"));
    EXPECT_EQ(scalar(dm.conn, QStringLiteral("select count(*) from namecard where NAME = 'SMITH'")).toInt(),
              1);
    EXPECT_EQ(
        scalar(dm.conn, QStringLiteral("select count(*) from NameCard where Name like '%mit%'")).toInt(), 1);
}

TEST(CardDatabase, AnExistingDirectoryIsFoundWhateverItsLetterCase) {
    TempDir dir;
    // A lower-case "database" folder exists beforehand; start-up must use it and must not add a
    // "DataBase" folder beside it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("database")));
    TDM dm(dir.path());
    dm.DataModuleCreate();
    EXPECT_EQ(dm.databasePath(), QDir(dir.path()).filePath(QStringLiteral("database/NameCardV20.mdb")));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("DataBase"))));
}

TEST(CardDatabase, AFileThatIsNotACardDatabaseIsReportedAndLeftAlone) {
    TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DataBase")));
    // The foreign bytes are written exactly where locate puts the database, so start-up meets
    // them.
    const QString path = CardDatabase::locate(dir.path());
    const QByteArray content = QByteArray("Standard Jet DB, or anything else that is not ours").repeated(100);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    TDM dm(dir.path());
    try {
        dm.DataModuleCreate();
        FAIL() << "opening a foreign file succeeded";
    } catch (const DbError& error) {
        // The engine's message is passed on unchanged rather than replaced by a wording of the
        // program's own.
        EXPECT_EQ(error.message(), QStringLiteral("file is not a database"));
    }
    EXPECT_FALSE(dm.conn.isOpen());
    // The byte comparison shows start-up neither rewrote nor replaced the foreign file.
    EXPECT_EQ(readAll(path), content);

    // Every later statement fails with the engine's own message, and the file stays as it was.
    SqlDataset query(dm.conn);
    query.setSql(QStringLiteral("select * from UserName"));
    EXPECT_THROW(query.open(), DbError);
    EXPECT_EQ(readAll(path), content);
}

TEST(CardDatabase, AValidDatabaseWithoutTheCardTablesFailsWithTheEnginesMessage) {
    TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DataBase")));
    const QString path = CardDatabase::locate(dir.path());
    {
        DbConnection other(path);
        // A separate named QSQLITE connection writes a valid database holding only an unrelated
        // table; it is closed inside the block and removed only after the block, once no
        // QSqlDatabase object for it is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("create table Other (x)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    TDM dm(dir.path());
    // Start-up succeeds on this file; the missing table shows only when a statement runs.
    dm.DataModuleCreate();
    SqlDataset query(dm.conn);
    query.setSql(QStringLiteral("select * from UserName"));
    try {
        query.open();
        FAIL() << "no error";
    } catch (const DbError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("no such table: UserName"));
    }
}

TEST(CardDatabase, AConnectionNeverCreatesAMissingFile) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("gone.mdb"));
    DbConnection conn(path);
    // Opening a path that does not exist throws DbError instead of creating an empty database, and
    // the file is still absent afterwards.
    EXPECT_THROW(conn.open(), DbError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(CardDatabase, TheDatabaseIsPrivateToItsOwnerNewOrFoundOpen) {
    // Keeps QFileDevice's owner bits (0x7000), group bits (0x0070) and other bits (0x0007),
    // leaving out the user bits at 0x0700.
    const QFileDevice::Permissions kOwnerGroupOther(
        0x7077); // without the "user" bits, which repeat the owner's
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto open = ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Runs once on a fresh start and once on a file made beforehand and opened to group and
    // others; both must end owner-only, the folder keeping the owner's execute bit so it can still
    // be entered.
    for (const bool existing : {false, true}) {
        TempDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("DataBase"));
        const QString path = QDir(folder).filePath(QStringLiteral("NameCardV20.mdb"));
        if (existing) {
            CardDatabase::create(path);
            ASSERT_TRUE(QFile::setPermissions(folder, open | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                          QFileDevice::ExeOther));
            ASSERT_TRUE(QFile::setPermissions(path, open));
        }
        TDM dm(dir.path());
        dm.DataModuleCreate();
        EXPECT_EQ(QFileInfo(folder).permissions() & kOwnerGroupOther, ownerOnly | QFileDevice::ExeOwner)
            << existing;
        EXPECT_EQ(QFileInfo(path).permissions() & kOwnerGroupOther, ownerOnly) << existing;
    }
}

// One case of start-up permissions: the octal modes of the folder and the file before start-up and
// the modes expected after it.
struct StartModes {
    unsigned folderBefore, fileBefore;
    unsigned folderAfter, fileAfter;
};

class StartUpPermissions : public ::testing::TestWithParam<StartModes> {};

// Start-up takes access away from the group and others, and never gives the owner more than the
// owner had: a folder or file made read-only stays read-only.
TEST_P(StartUpPermissions, OnlyTakeAwayTheGroupsAndOthersBits) {
    const StartModes& c = GetParam();
    TempDir dir;
    const QString path = dir.makeCardDatabase();
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray nativeFolder = QFile::encodeName(folder);
    const QByteArray nativeFile = QFile::encodeName(path);
    // The modes are set with chmod so each case controls the exact octal bits.
    ASSERT_EQ(::chmod(nativeFile.constData(), c.fileBefore), 0);
    ASSERT_EQ(::chmod(nativeFolder.constData(), c.folderBefore), 0);
    TDM dm(dir.path());
    dm.DataModuleCreate();
    struct stat folderStatus {};
    struct stat fileStatus {};
    ASSERT_EQ(::stat(nativeFolder.constData(), &folderStatus), 0);
    ASSERT_EQ(::stat(nativeFile.constData(), &fileStatus), 0);
    // Masking st_mode with 07777 drops the file type and compares the permission, set-id and
    // sticky bits.
    EXPECT_EQ(folderStatus.st_mode & 07777, c.folderAfter);
    EXPECT_EQ(fileStatus.st_mode & 07777, c.fileAfter);
    dm.conn.close();
    ::chmod(nativeFolder.constData(), 0700); // lets the temporary folder be removed
}

// Traced: 0755/0644 become 0700/0600 and 0777/0666 become 0700/0600, the group and other bits
// cleared; 0575/0464 become 0500/0400, the owner's missing write bit not added; 0500/0400 and
// 0700/0600 stay as they are.
INSTANTIATE_TEST_SUITE_P(Modes, StartUpPermissions,
                         ::testing::Values(StartModes{0500, 0400, 0500, 0400},
                                           StartModes{0755, 0644, 0700, 0600},
                                           StartModes{0700, 0600, 0700, 0600},
                                           StartModes{0575, 0464, 0500, 0400},
                                           StartModes{0777, 0666, 0700, 0600}),
                         [](const ::testing::TestParamInfo<StartModes>& info) {
                             // Names each case by its before modes as four octal digits, for
                             // example Folder0755File0644.
                             return QStringLiteral("Folder%1File%2")
                                 .arg(info.param.folderBefore, 4, 8, QLatin1Char('0'))
                                 .arg(info.param.fileBefore, 4, 8, QLatin1Char('0'))
                                 .toStdString();
                         });
