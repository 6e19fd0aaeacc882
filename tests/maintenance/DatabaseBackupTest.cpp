#include "DatabaseBackup.h"
#include "AppError.h"
#include "LockedDatabaseFile.h"
#include "MaintenanceFixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace zanvoro;

namespace {

class Backup : public test::MaintenanceFixture {
protected:
    QString archive(const QString& name = QStringLiteral("cards.KX")) const {
        return dir.file(QStringLiteral("archives/") + name);
    }
    void SetUp() override {
        MaintenanceFixture::SetUp();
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

TEST_F(Backup, ReplacesAnExistingArchive) {
    writeFile(archive(), "an older archive");
    DatabaseBackup::copy(databasePath(), archive());
    EXPECT_EQ(bytes(archive()), bytes(databasePath()));
    EXPECT_EQ(mode(archive()), 0600u);
}

TEST_F(Backup, FailedCopyLeavesAnExistingArchiveAsItWas) {
    writeFile(archive(), "an older archive");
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
    run(QStringLiteral("insert into ClassSet values (9, 0, 'after')"));
    EXPECT_EQ(scalarIn(databasePath(), QStringLiteral("select Name from ClassSet where ID = 9")).toString(),
              QStringLiteral("after"));
}

// While the file is copied no connection can write to it, so an archive is never a torn database.
TEST_F(Backup, NoWriterGetsInWhileTheFileIsHeld) {
    const QString name = QStringLiteral("impatient-writer");
    {
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        writer.setDatabaseName(databasePath());
        writer.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        ASSERT_TRUE(writer.open());
        QSqlQuery insert(writer);
        {
            const LockedDatabaseFile held(databasePath());
            EXPECT_FALSE(insert.exec(QStringLiteral("insert into ClassSet values (9, 0, 'late')")));
            EXPECT_TRUE(insert.lastError().text().contains(QStringLiteral("locked")))
                << insert.lastError().text().toStdString();
            EXPECT_EQ(held.size(), QFileInfo(databasePath()).size());
        }
        EXPECT_TRUE(insert.exec(QStringLiteral("insert into ClassSet values (9, 0, 'late')")));
        insert = QSqlQuery();
        writer.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace
