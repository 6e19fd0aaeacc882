/*
 * Tests RestoreRun::run, which restores the card database from an archive and reopens it. An
 * archive is a copy made by DatabaseBackup from the fixture's database; the good-path tests change
 * the live file after taking it and expect the archive's contents back. DamagedRestore damages an
 * archive one way per parameter and requires it to be refused with the database, its password and
 * the absence of a kept file unchanged. The last two tests write an archive in the Jet format of
 * the Windows program and restore it through the built helper.
 */
#include "RestoreRun.h"
#include "AppError.h"
#include "CardDatabase.h"
#include "CardTextCheck.h"
#include "DatabaseBackup.h"
#include "DatabaseRestore.h"
#include "JetTestHelper.h"
#include "SampleDatabaseFixture.h"
#include "V20JetFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

using namespace zanvoro;

namespace {

class RestoreRunTest : public test::SampleDatabaseFixture {
protected:
    void SetUp() override {
        SampleDatabaseFixture::SetUp();
        archive = dir.file(QStringLiteral("cards.KX"));
    }
    // Clears the helper program after each test, so one set by useBuiltJetHelper does not reach
    // the next.
    void TearDown() override { JetReader::setHelperProgram(QString()); }
    // An archive of the database as it is now.
    void backUp() { DatabaseBackup::copy(databasePath(), archive); }

    QString archive;
};

TEST_F(RestoreRunTest, PutsACopyOfTheArchiveInPlaceAndReadsTheCardsAnew) {
    backUp();
    run(QStringLiteral("update UserName set Passwordchk = 'changed'"));
    run(QStringLiteral("delete from NoteCard"));
    run(QStringLiteral("delete from NameCard where ID = 2"));
    RestoreRun::run(dm, archive);
    expectRestoredFrom(archive);
    EXPECT_EQ(mode(databasePath()), 0600u);
    test::expectCopyMatchesEngine(dm);
}

// The groups of cards marked as not duplicates are kept in the file: they travel with an archive.
// An archive of an earlier version, without them, restores as well (the other tests).
TEST_F(RestoreRunTest, TheGroupsMarkedAsNotDuplicatesComeBackWithTheArchive) {
    // IgnoredDuplicate is created with the application's own statement before the archive is
    // taken, then emptied in the live file.
    run(CardDatabase::ignoredDuplicates().statement);
    run(QStringLiteral("insert into IgnoredDuplicate (Cards) values ('1,2')"));
    backUp();
    run(QStringLiteral("delete from IgnoredDuplicate"));
    RestoreRun::run(dm, archive);
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(Cards) from IgnoredDuplicate")).toString(),
              QStringLiteral("1,2"));
}

// Changes an archive the way a damaged or foreign file differs from a good one.
void changeByStatement(const QString& path, const char* sql) {
    const QString name = QStringLiteral("damage");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QString::fromUtf8(sql))) << sql;
        // The query is dropped before close, and the connection is removed only after db leaves
        // the block, so nothing still uses it when it is removed.
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Overwrites the head of a page in the middle of the file: the engine's list of tables (on the
// first page) still reads, the rows of that page do not.
void damageAPage(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 pageSize = 4096;
    // More than eight pages keep the damaged page well away from the first one.
    ASSERT_GT(file.size(), 8 * pageSize);
    // The offset is the middle of the file rounded down to a page boundary: a file of 40960 bytes,
    // ten pages, gives 20480, the start of the sixth page.
    ASSERT_TRUE(file.seek(file.size() / pageSize / 2 * pageSize));
    file.write(QByteArray(16, '\xff'));
}

void cutInHalf(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.resize(file.size() / 2));
}

struct DamagedArchive {
    const char* what;
    std::function<void(const QString&)> damage;
};

class DamagedRestore : public RestoreRunTest, public ::testing::WithParamInterface<DamagedArchive> {};

TEST_P(DamagedRestore, IsRefusedBeforeAnythingIsReplaced) {
    backUp();
    // The damage is done to the archive after it is taken, so only the archive differs from a good
    // card database.
    GetParam().damage(archive);
    const QByteArray before = bytes(databasePath());
    EXPECT_THROW(RestoreRun::run(dm, archive), AppError);
    EXPECT_EQ(bytes(databasePath()), before);
    // No kept file means nothing was moved aside: the refusal comes before the replacement.
    EXPECT_FALSE(QFileInfo::exists(DatabaseRestore::keptPath(databasePath())));
    EXPECT_EQ(scalar(QStringLiteral("select Passwordchk from UserName")).toString(),
              QStringLiteral("secret"));
}

// Each case's what becomes its test name through the last argument, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Archives, DamagedRestore,
    ::testing::Values(
        DamagedArchive{
            "ACardColumnMissing",
            [](const QString& path) { changeByStatement(path, "alter table NameCard drop column Fax"); }},
        DamagedArchive{"TheNotesTextUnderAnotherName",
                       [](const QString& path) {
                           changeByStatement(path, "alter table NoteCard rename column Note_Txt to Txt");
                       }},
        DamagedArchive{
            "AColumnMore",
            [](const QString& path) { changeByStatement(path, "alter table ClassSet add Colour text"); }},
        DamagedArchive{"PostalCodesWithoutTheirKey",
                       [](const QString& path) {
                           // Zip is made again with ID and four text columns but no key declared.
                           changeByStatement(path, "drop table Zip");
                           changeByStatement(path, "create table Zip (ID integer, 地区名称 text, 所属 text,"
                                                   " 邮政编码 text, 电话区号 text)");
                       }},
        DamagedArchive{"TheGroupsMarkedAsNotDuplicatesUnderAnotherColumn",
                       [](const QString& path) {
                           // An IgnoredDuplicate table whose column is Numbers instead of the
                           // Cards column the other tests use.
                           changeByStatement(path, "create table IgnoredDuplicate (Numbers text)");
                       }},
        DamagedArchive{"NoLoginRow",
                       [](const QString& path) { changeByStatement(path, "delete from UserName"); }},
        DamagedArchive{"ADamagedPage", damageAPage}, DamagedArchive{"CutInHalf", cutInHalf}),
    [](const ::testing::TestParamInfo<DamagedArchive>& info) { return std::string(info.param.what); });

// An archive the Windows program made is a copy of its Jet file: it is converted and restored from
// the conversion; the archive itself is only read.
TEST_F(RestoreRunTest, RestoresAnArchiveTheWindowsProgramMade) {
    test::useBuiltJetHelper();
    const QString windowsArchive = dir.file(QStringLiteral("windows.KX"));
    test::V20JetFile::write(windowsArchive, test::V20JetFile::sample());
    const QByteArray archiveBytes = bytes(windowsArchive);
    RestoreRun::run(dm, windowsArchive);
    EXPECT_TRUE(dm.conn.isOpen());
    EXPECT_EQ(scalar(QStringLiteral("select Passwordchk from UserName")).toString(),
              QStringLiteral("旧密码"));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(ID) from (select ID from NameCard order by ID)"))
                  .toString(),
              QStringLiteral("1,2,7"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from NoteCard")).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("select BackDir from BackDate")).toString(),
              QStringLiteral("D:\\备份\\名片.KX"));
    EXPECT_EQ(bytes(windowsArchive), archiveBytes);
    EXPECT_EQ(mode(databasePath()), 0600u);
}

TEST_F(RestoreRunTest, RefusesAWindowsArchiveWithAnotherPassword) {
    test::useBuiltJetHelper();
    const QString windowsArchive = dir.file(QStringLiteral("windows.KX"));
    // Written with another password, the archive must be refused before anything is replaced,
    // leaving the live bytes and the password secret.
    test::V20JetFile::write(windowsArchive, test::V20JetFile::sample(), QStringLiteral("other"));
    const QByteArray before = bytes(databasePath());
    try {
        RestoreRun::run(dm, windowsArchive);
        ADD_FAILURE() << "the archive was restored";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("password"))) << error.message().toStdString();
    }
    EXPECT_EQ(bytes(databasePath()), before);
    EXPECT_EQ(scalar(QStringLiteral("select Passwordchk from UserName")).toString(),
              QStringLiteral("secret"));
}

} // namespace
