#include "DatabaseRestore.h"

#include "AppError.h"
#include "DbConnection.h"
#include "DbError.h"
#include "FileIo.h"
#include "ReplacingFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

namespace zanvoro {
namespace {

const char* const kCardTables[] = {"NameCard", "NoteCard", "ClassSet", "UserName", "BackDate", "Zip"};

// The tables of the database at path, lower-cased. The file is opened read-only and as it stands:
// nothing is written to it or beside it.
QSet<QString> tablesOf(const QString& path) {
    struct Registration {
        QString name = QStringLiteral("zanvoro-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        ~Registration() { QSqlDatabase::removeDatabase(name); }
    } registration;
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=ro&immutable=1"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), registration.name);
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
    if (!db.open())
        throw DbError::fromSql(db.lastError());
    QSet<QString> tables;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select name from sqlite_master where type = 'table'")))
        throw DbError::fromSql(query.lastError());
    while (query.next())
        tables.insert(query.value(0).toString().toLower());
    return tables;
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

// The file in place now becomes <file>.bak, with its journal if one is left.
void keepPrevious(const QString& target, const QString& kept) {
    FileIo::remove(kept);
    FileIo::remove(DatabaseRestore::journalPath(kept));
    if (exists(target) && !FileIo::hardLink(target, kept)) {
        ReplacingFile copy(kept);
        FileIo::copyFile(target, copy.descriptor());
        copy.commit();
    }
    if (exists(DatabaseRestore::journalPath(target)))
        FileIo::rename(DatabaseRestore::journalPath(target), DatabaseRestore::journalPath(kept));
}

// Undoes keepPrevious: the journal goes back to its file.
void returnJournal(const QString& target, const QString& kept) {
    if (exists(DatabaseRestore::journalPath(kept)) && !exists(DatabaseRestore::journalPath(target)))
        FileIo::rename(DatabaseRestore::journalPath(kept), DatabaseRestore::journalPath(target));
}

void reopen(DbConnection& live) noexcept {
    try {
        live.open();
    } catch (...) {
    }
}

} // namespace

void DatabaseRestore::checkCardDatabase(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw AppError(QStringLiteral("There is no file %1").arg(QDir::toNativeSeparators(path)));
    const QSet<QString> tables = tablesOf(path);
    for (const char* table : kCardTables)
        if (!tables.contains(QString::fromLatin1(table).toLower()))
            throw AppError(QStringLiteral("%1 is not a card database: it has no table %2")
                               .arg(QDir::toNativeSeparators(path), QString::fromLatin1(table)));
}

void DatabaseRestore::putInPlace(DbConnection& live, const QString& source) {
    const QString target = QFileInfo(live.filePath()).absoluteFilePath();
    const QString kept = keptPath(target);
    live.close();
    enum class Stage { Untouched, Kept, InPlace } stage = Stage::Untouched;
    try {
        settleJournal(target);
        ReplacingFile copy(target);
        FileIo::copyFile(source, copy.descriptor());
        stage = Stage::Kept;
        keepPrevious(target, kept);
        copy.commit();
        stage = Stage::InPlace;
        live.open();
    } catch (...) {
        try {
            if (stage == Stage::InPlace)
                FileIo::rename(kept, target);
            if (stage != Stage::Untouched)
                returnJournal(target, kept);
        } catch (const AppError&) {
        }
        reopen(live);
        throw;
    }
}

} // namespace zanvoro
