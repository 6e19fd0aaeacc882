/*
 * Builds the sample card database every maintenance test starts from and gives the tests ways to
 * read it back: raw SQL on the shared connection, single values, file bytes, permission bits and
 * directory listings. SetUp creates the database through the data module and fills it with a known
 * password, classes, cards and notes. expectRestoredFrom checks a restored file against exactly
 * these contents.
 */
#include "SampleDatabaseFixture.h"

#include "CardTextCheck.h"
#include "DatabaseRows.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace zanvoro::test {

void SampleDatabaseFixture::SetUp() {
    // Creates the database behind dm.conn; each insert below needs its tables, so this runs first.
    dm.DataModuleCreate();
    run(QStringLiteral("update UserName set Passwordchk = 'secret'"));
    // Class 2's parent is class 1; ID 0 is not a row, so card 3 with Class 0 belongs to no stored
    // class.
    run(QStringLiteral("insert into ClassSet values (1, 0, '公司'), (2, 1, '客户')"));
    run(QStringLiteral("insert into NameCard (ID, Name, Company, Class, ClassName) values"
                       " (1, '张三', '东方电子', 1, '公司'), (2, '李四', '西湖茶业', 2, '客户'),"
                       " (3, '王五', '无', 0, '所有名片')"));
    run(QStringLiteral("insert into NoteCard values (1, '2026-01-01 00:00:00', '张三 note'),"
                       " (2, '2026-01-02 00:00:00', '李四 note')"));
    waitForCardText(dm); // no connection of the program reads the file behind a test's back
}

void SampleDatabaseFixture::run(const QString& sql) {
    dm.conn.exec(sql);
}

QVariant SampleDatabaseFixture::scalar(const QString& sql) {
    return DatabaseRows::scalar(dm.conn, sql);
}

void SampleDatabaseFixture::expectRestoredFrom(const QString& archive) {
    // The byte comparison comes first: every later check reads through the connection and would
    // not notice a file that differs.
    EXPECT_EQ(bytes(databasePath()), bytes(archive));
    EXPECT_TRUE(dm.conn.isOpen());
    EXPECT_EQ(scalar(QStringLiteral("select Passwordchk from UserName")).toString(),
              QStringLiteral("secret"));
    // These counts match SetUp's inserts (2 classes, 3 cards, 2 notes), and Zip holds the regions
    // a new database starts with.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ClassSet")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from NameCard")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from NoteCard")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Zip")).toInt(), 3148);
}

QVariant SampleDatabaseFixture::scalarIn(const QString& path, const QString& sql) {
    return DatabaseRows::scalarIn(path, sql);
}

QByteArray SampleDatabaseFixture::bytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened records a failure naming the path, and readAll then gives an
    // empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

unsigned SampleDatabaseFixture::mode(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type, so a regular
    // file with st_mode 0100600 gives 0600; a failed stat leaves the zeroed struct and gives 0.
    return info.st_mode & 07777;
}

QStringList SampleDatabaseFixture::filesIn(const QString& directory) {
    // Hidden files are listed too, and directories are left out.
    return QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace zanvoro::test
