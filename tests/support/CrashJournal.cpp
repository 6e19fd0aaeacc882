/*
 * Builds and inspects an interrupted SQLite transaction. leaveCrashJournal changes every Zip row
 * of a work copy inside an open transaction, then copies the file and its rollback journal over
 * path while the transaction is still open. changedRegionsIgnoringJournal opens the file immutable
 * and read-only, so SQLite neither plays the journal back nor deletes it.
 */
#include "CrashJournal.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <gtest/gtest.h>

namespace zanvoro::test {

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
        // These copies are taken before the rollback, so path keeps the half-written pages and
        // path-journal keeps the originals. Only the work file is then rolled back and removed.
        ASSERT_TRUE(QFile::copy(work, path));
        ASSERT_TRUE(QFile::copy(work + QStringLiteral("-journal"), path + QStringLiteral("-journal")));
        ASSERT_TRUE(query.exec(QStringLiteral("rollback")));
        // The query is released and the connection leaves scope before removeDatabase, which would
        // otherwise warn about a connection still in use.
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QFile::remove(work);
}

int changedRegionsIgnoringJournal(const QString& path) {
    QUrl url = QUrl::fromLocalFile(path);
    url.setQuery(QStringLiteral("immutable=1"));
    const QString name = QStringLiteral("as-it-stands");
    // Stays -1 when the file does not open or the count fails.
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

} // namespace zanvoro::test
