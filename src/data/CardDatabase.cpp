/*
 * Locates the card database beside the program and builds a new one. The schema, a first UserName
 * row and a postal code table, filled from a CSV among the program's Qt resources, go in through
 * one transaction on a uniquely named Qt SQLite connection. create() builds under a temporary name
 * whose file is made owner-only before the engine writes to it, then renames it into place. The
 * other helpers tighten file and directory permissions through Qt or POSIX stat and chmod, and
 * list the tables a database gets only later.
 */
#include "CardDatabase.h"

#include "DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QUuid>
#include <sys/stat.h>

namespace zanvoro {
namespace {

// Text columns compare without regard to ASCII letter case.
const char* const kSchema[] = {
    "create table NameCard (ID integer primary key, Name text collate nocase, Company text collate nocase,"
    " Post text collate nocase, Telephone text collate nocase, Address text collate nocase,"
    " Zip text collate nocase, Email text collate nocase, Http text collate nocase, Fax text collate nocase,"
    " Mobile text collate nocase, Class integer, ClassName text collate nocase, CardMemo text collate "
    "nocase)",
    "create index NameCardClass on NameCard (Class)",
    "create table NoteCard (Card_ID integer, Note_date datetime, Note_Txt text collate nocase)",
    "create index NoteCardCard on NoteCard (Card_ID)",
    "create table ClassSet (ID integer primary key, PID integer, Name text collate nocase)",
    "create index ClassSetParent on ClassSet (PID)",
    "create table UserName (Passwordchk text collate nocase, Regchk boolean)",
    "create table BackDate (BackDate text collate nocase, BackDir text collate nocase)",
    "create table Zip (ID integer primary key, 地区名称 text collate nocase, 所属 text collate nocase,"
    " 邮政编码 text collate nocase, 电话区号 text collate nocase)",
};

// The single row a new database starts with.
const char* const kFirstLogin = "insert into UserName (Passwordchk, Regchk) values ('', 1)";

// Returns the first entry of dir that equals name ignoring case, so "database" finds an existing
// "DataBase". With no match, the path with name as given, which may not exist yet.
QString findEntry(const QString& dir, const QString& name) {
    const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(dir).filePath(entry);
    return QDir(dir).filePath(name);
}

void run(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql))
        throw DbError::fromSql(query.lastError());
}

void fillZip(QSqlDatabase& db) {
    QFile file(QStringLiteral(":/zip.csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(QStringLiteral("The postal code table is missing from the program"));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    // The first line holds column headings and is skipped.
    in.readLine(); // header
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral(
            "insert into Zip (ID, 地区名称, 所属, 邮政编码, 电话区号) values (?, ?, ?, ?, ?)")))
        throw DbError::fromSql(insert.lastError());
    int id = 0;
    while (!in.atEnd()) {
        const QStringList cells = in.readLine().split(QLatin1Char(','));
        if (cells.size() != 4)
            continue;
        insert.addBindValue(++id);
        for (const QString& cell : cells)
            insert.addBindValue(cell);
        if (!insert.exec())
            throw DbError::fromSql(insert.lastError());
    }
}

void build(const QString& path) {
    // A connection name of its own, so the build never reuses or replaces another connection in
    // Qt's registry.
    const QString name =
        QStringLiteral("zanvoro-create-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw DbError::fromSql(db.lastError());
        QSqlQuery query(db);
        // All tables, the first row and the postal codes land in one commit.
        run(query, QStringLiteral("begin"));
        for (const QString& statement : CardDatabase::schemaStatements())
            run(query, statement);
        run(query, QString::fromLatin1(kFirstLogin));
        fillZip(db);
        run(query, QStringLiteral("commit"));
        // The query and database are let go, and the handle leaves scope, before removeDatabase,
        // which needs no QSqlDatabase of that name still in use.
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

bool CardDatabase::restrictToOwner(const QString& path) {
    const QFileInfo info(path);
    // Directories need the execute bit to be entered: 0700 for them, 0600 for files.
    const QFileDevice::Permissions ownerOnly =
        info.isDir() ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return QFile::setPermissions(path, ownerOnly);
}

QStringList CardDatabase::schemaStatements() {
    QStringList statements;
    for (const char* statement : kSchema)
        statements.append(QString::fromUtf8(statement));
    return statements;
}

CardDatabase::LaterTable CardDatabase::ignoredDuplicates() {
    // One row a group: its card numbers in ascending order, joined by commas.
    return {QStringLiteral("IgnoredDuplicate"),
            QStringLiteral("create table if not exists IgnoredDuplicate (Cards text not null primary key)")};
}

CardDatabase::LaterTable CardDatabase::keptUids() {
    // One UID a card, the first kept.
    return {QStringLiteral("KeptUid"),
            QStringLiteral("create table if not exists KeptUid (Card integer primary "
                           "key, Uid text not null, Name text not null)")};
}

QList<CardDatabase::LaterTable> CardDatabase::laterTables() {
    return {ignoredDuplicates(), keptUids()};
}

bool CardDatabase::removeOthersAccess(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::stat(native.constData(), &status) != 0)
        return false;
    // Keeps only the owner's bits and the sticky bit: 0755 becomes 0700, 01777 becomes 01700, and
    // setuid or setgid are dropped.
    const mode_t tightened = status.st_mode & (S_IRWXU | S_ISVTX);
    // Masking with 07777 drops the file-type bits, so a path that is already tight is left without
    // a chmod call.
    return tightened == (status.st_mode & 07777) || ::chmod(native.constData(), tightened) == 0;
}

void CardDatabase::restrictExisting(const QString& filePath) {
    const QFileInfo file(filePath);
    for (const QString& path : {file.absolutePath(), file.absoluteFilePath(),
                                QString(file.absoluteFilePath() + QStringLiteral("-journal"))})
        if (QFileInfo::exists(path))
            removeOthersAccess(path); // a folder or file of someone else's stays as it is
}

QString CardDatabase::locate(const QString& appDir) {
    // The directory is matched first, then the file within whichever directory path that gives.
    return findEntry(findEntry(appDir, directoryName()), fileName());
}

void CardDatabase::create(const QString& filePath) {
    const QFileInfo target(filePath);
    if (target.exists())
        return;
    if (!QDir().mkpath(target.absolutePath()))
        throw DbError(QStringLiteral("Cannot create the directory %1")
                          .arg(QDir::toNativeSeparators(target.absolutePath())));
    restrictToOwner(target.absolutePath());
    // The temporary sits beside the target so the rename stays within one directory; a leftover
    // from an earlier attempt is removed first.
    const QString temporary = target.absoluteFilePath() + QStringLiteral(".new");
    QFile::remove(temporary);
    try {
        // The file is made private before the engine writes a byte into it.
        QFile empty(temporary);
        if (!empty.open(QIODevice::WriteOnly) || !restrictToOwner(temporary))
            throw DbError(QStringLiteral("Cannot create the database file %1: %2")
                              .arg(QDir::toNativeSeparators(temporary), empty.errorString()));
        empty.close();
        build(temporary);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // QFile::rename does not overwrite: if the target appeared meanwhile, the rename fails, the
    // temporary is dropped, and no error is raised because a database now exists.
    if (!QFile::rename(temporary, target.absoluteFilePath())) {
        QFile::remove(temporary);
        if (!target.exists())
            throw DbError(
                QStringLiteral("Cannot create the database file %1").arg(QDir::toNativeSeparators(filePath)));
    }
}

} // namespace zanvoro
