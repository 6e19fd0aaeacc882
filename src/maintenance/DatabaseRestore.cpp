#include "DatabaseRestore.h"

#include "AppError.h"
#include "CardDatabase.h"
#include "DbConnection.h"
#include "DbError.h"
#include "FileIo.h"
#include "FolderLock.h"
#include "ReplacingFile.h"
#include "TDM.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

namespace zanvoro {
namespace {

const char* const kCardTables[] = {"NameCard", "NoteCard", "ClassSet", "UserName", "BackDate", "Zip"};

// A connection of its own, removed with it.
struct Registration {
    QString name = QStringLiteral("zanvoro-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    ~Registration() { QSqlDatabase::removeDatabase(name); }
};

// Opens the database at path read-only and as it stands: nothing is written to it or beside it.
QSqlDatabase openAsItStands(const Registration& registration, const QString& path) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=ro&immutable=1"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), registration.name);
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
    if (!db.open())
        throw DbError::fromSql(db.lastError());
    return db;
}

QSqlQuery runQuery(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw DbError::fromSql(query.lastError());
    return query;
}

// The columns of a table as "name type key notnull", lower-cased and sorted; empty when there is
// no such table.
QStringList columnsOf(const QSqlDatabase& db, const QString& table) {
    QSqlQuery query = runQuery(db, QStringLiteral("pragma table_info(\"%1\")").arg(table));
    QStringList columns;
    while (query.next())
        columns.append(QStringLiteral("%1 %2 %3 %4")
                           .arg(query.value(1).toString(), query.value(2).toString(),
                                query.value(5).toString(), query.value(3).toString())
                           .toLower());
    columns.sort();
    return columns;
}

// The columns every table of a new card database has, by table (kCardTables), followed by those of
// the tables made when first needed (CardDatabase::laterTables).
QList<QStringList> newDatabaseColumns() {
    const Registration registration;
    QList<QStringList> columns;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), registration.name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open())
            throw DbError::fromSql(db.lastError());
        for (const QString& statement : CardDatabase::schemaStatements())
            runQuery(db, statement);
        for (const char* table : kCardTables)
            columns.append(columnsOf(db, QString::fromLatin1(table)));
        for (const CardDatabase::LaterTable& later : CardDatabase::laterTables()) {
            runQuery(db, later.statement);
            columns.append(columnsOf(db, later.name));
        }
        db.close();
    }
    return columns;
}

// The engine's own check of every page, row and index.
void checkIntegrity(const QSqlDatabase& db, const QString& shown) {
    QSqlQuery query = runQuery(db, QStringLiteral("pragma integrity_check"));
    QStringList problems;
    while (query.next() && problems.size() < 5)
        problems.append(query.value(0).toString());
    if (problems != QStringList{QStringLiteral("ok")})
        throw AppError(QStringLiteral("%1 is damaged: %2").arg(shown, problems.join(QStringLiteral("; "))));
}

bool exists(const QString& path) {
    return QFileInfo::exists(path);
}

// A journal left beside the file by a crash holds the pages of that file: opening the file rolls
// them back into it. Where the file cannot be opened, the journal stays and goes with the file.
void settleJournal(const QString& target) {
    if (!exists(target) || !exists(DatabaseRestore::journalPath(target)))
        return;
    try {
        DbConnection settle(target);
        settle.open();
    } catch (const AppError&) {
    }
}

} // namespace

void DatabaseRestore::checkCardDatabase(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw AppError(QStringLiteral("There is no file %1").arg(QDir::toNativeSeparators(path)));
    const QString shown = QDir::toNativeSeparators(path);
    const QList<QStringList> expected = newDatabaseColumns();
    const Registration registration;
    {
        const QSqlDatabase archive = openAsItStands(registration, path);
        checkIntegrity(archive, shown);
        const QList<CardDatabase::LaterTable> later = CardDatabase::laterTables();
        const qsizetype cardTables = std::size(kCardTables);
        for (qsizetype t = 0; t < expected.size(); ++t) {
            const QString table =
                t < cardTables ? QString::fromLatin1(kCardTables[t]) : later.at(t - cardTables).name;
            const QStringList columns = columnsOf(archive, table);
            // A table made when first needed is missing from the files of earlier versions.
            if (columns.isEmpty() && t >= cardTables)
                continue;
            if (columns.isEmpty())
                throw AppError(
                    QStringLiteral("%1 is not a card database: it has no table %2").arg(shown, table));
            if (columns != expected.at(t))
                throw AppError(
                    QStringLiteral("%1 is not a card database: table %2 has the columns (%3), not (%4)")
                        .arg(shown, table, columns.join(QStringLiteral(", ")),
                             expected.at(t).join(QStringLiteral(", "))));
        }
        // Without a login row nobody could log in to the restored database.
        QSqlQuery logins = runQuery(archive, QStringLiteral("select count(*) from UserName"));
        if (!logins.next() || logins.value(0).toLongLong() < 1)
            throw AppError(QStringLiteral("%1 has no login row").arg(shown));
    }
}

void DatabaseRestore::putInPlace(TDM& dm, const QString& source) {
    dm.replaceDatabaseFile([&dm, &source] { replaceFile(dm.databasePath(), source); });
}

void DatabaseRestore::replaceFile(const QString& databasePath, const QString& source) {
    const QString target = QFileInfo(databasePath).absoluteFilePath();
    const QString kept = keptPath(target);
    // Another copy of the program starting meanwhile must not take the files below for leftovers.
    const FolderLock lock(target, FolderLock::Wait::UntilFree);
    // The order keeps one whole database under the database's name at every moment but one: the
    // new file is complete and on disk before the previous one is renamed to its kept name, and
    // is renamed into place right after. A start after a kill between the two renames finds the
    // database missing with both files there, and puts the previous one back (InterruptedWrites).
    bool previousKept = false;
    try {
        settleJournal(target);
        ReplacingFile copy(target);
        FileIo::copyFile(source, copy.descriptor());
        copy.flush();
        // A journal beside the kept name belongs to the generation about to be replaced.
        FileIo::remove(journalPath(kept));
        if (exists(target)) {
            FileIo::rename(target, kept);
            previousKept = true;
            // A journal that could not be rolled back goes with the file it belongs to.
            if (exists(journalPath(target)))
                FileIo::rename(journalPath(target), journalPath(kept));
        }
        copy.commit();
        DbConnection(target).open();
    } catch (...) {
        try {
            if (previousKept) {
                FileIo::rename(kept, target);
                if (exists(journalPath(kept)) && !exists(journalPath(target)))
                    FileIo::rename(journalPath(kept), journalPath(target));
                FileIo::syncDirectoryOf(target);
            }
        } catch (const AppError&) {
        }
        throw;
    }
}

} // namespace zanvoro
