#include "WindowsDatabaseConversion.h"

#include "AppError.h"
#include "BulkInsert.h"
#include "CardDatabase.h"
#include "DbError.h"
#include "EngineStatement.h"
#include "FieldType.h"
#include "FileIo.h"
#include "JetError.h"
#include "JetReader.h"
#include "JetRowFeed.h"
#include "LocaleText.h"
#include "ReplacingFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <limits>
#include <memory>
#include <vector>

namespace zanvoro {
namespace {

// How long the reader may take for one table before the file is taken for one that hangs it: the
// start-up waits that long at most. A table of 100,000 cards takes about half a second.
constexpr std::chrono::milliseconds kTimeLimit = std::chrono::seconds(60);

struct CardColumn {
    const char* name;
    FieldType type;
};

struct CardTable {
    const char* name;
    std::vector<CardColumn> columns;
};

// The six tables of a card database with the columns carried over, and what each holds here.
const std::vector<CardTable>& cardTables() {
    static const std::vector<CardTable> tables = {
        {"NameCard",
         {{"ID", FieldType::Integer},
          {"Name", FieldType::Text},
          {"Company", FieldType::Text},
          {"Post", FieldType::Text},
          {"Telephone", FieldType::Text},
          {"Address", FieldType::Text},
          {"Zip", FieldType::Text},
          {"Email", FieldType::Text},
          {"Http", FieldType::Text},
          {"Fax", FieldType::Text},
          {"Mobile", FieldType::Text},
          {"Class", FieldType::Integer},
          {"ClassName", FieldType::Text},
          {"CardMemo", FieldType::Text}}},
        {"NoteCard",
         {{"Card_ID", FieldType::Integer},
          {"Note_date", FieldType::DateTime},
          {"Note_Txt", FieldType::Text}}},
        {"ClassSet", {{"ID", FieldType::Integer}, {"PID", FieldType::Integer}, {"Name", FieldType::Text}}},
        {"UserName", {{"Passwordchk", FieldType::Text}, {"Regchk", FieldType::Boolean}}},
        {"BackDate", {{"BackDate", FieldType::Text}, {"BackDir", FieldType::Text}}},
        {"Zip",
         {{"ID", FieldType::Integer},
          {"地区名称", FieldType::Text},
          {"所属", FieldType::Text},
          {"邮政编码", FieldType::Text},
          {"电话区号", FieldType::Text}}},
    };
    return tables;
}

QString nameOf(const char* name) {
    return QString::fromUtf8(name);
}

// For each column of table, its place among the columns of source. Raises JetError for a column
// source lacks.
QList<int> columnPlaces(const CardTable& table, const JetTable& source) {
    QList<int> places;
    for (const CardColumn& column : table.columns) {
        int place = -1;
        for (qsizetype i = 0; i < source.columns.size() && place < 0; ++i)
            if (source.columns[i].name.compare(nameOf(column.name), Qt::CaseInsensitive) == 0)
                place = int(i);
        if (place < 0)
            throw JetError(QStringLiteral("Not a card database: table %1 has no column %2")
                               .arg(source.name, nameOf(column.name)));
        places.append(place);
    }
    return places;
}

// For each of the six tables, the places of its columns in the file's table. Raises JetError unless
// every table, and every column of it, is in the file.
std::vector<QList<int>> placesIn(const QList<JetTable>& present) {
    std::vector<QList<int>> places;
    for (const CardTable& table : cardTables()) {
        const auto found = std::find_if(present.begin(), present.end(), [&table](const JetTable& source) {
            return source.name.compare(nameOf(table.name), Qt::CaseInsensitive) == 0;
        });
        if (found == present.end())
            throw JetError(QStringLiteral("Not a card database: it has no table %1").arg(nameOf(table.name)));
        places.push_back(columnPlaces(table, *found));
    }
    return places;
}

// A value of the Windows database as this database stores it. A date kept where text is expected
// (the backup log's time) becomes the text the backup itself writes.
QVariant stored(const QVariant& value, const CardColumn& column, const QString& name) {
    if (column.type == FieldType::Text && value.metaType().id() == QMetaType::QString)
        return value;
    if (column.type == FieldType::Text && value.metaType().id() == QMetaType::QDateTime)
        return LocaleText::dateTime(value.toDateTime());
    return FieldConvert::toStored(value, column.type, name);
}

// Binds one value of the Windows database as this database stores it (see stored()): texts, whole
// numbers, dates and nulls of the columns' own kinds straight from the feed's batch, anything else
// through stored().
void bindStored(EngineStatement& insert, int position, const JetRowFeed::Batch& batch,
                const JetRowFeed::Value& value, const CardColumn& column, const QString& name) {
    if (value.null) {
        insert.bindNull(position);
        return;
    }
    if (column.type == FieldType::Text && (value.type == JetType::Text || value.type == JetType::Memo)) {
        insert.bindText(position, batch.bytes(value));
        return;
    }
    if (column.type == FieldType::Integer && value.type == JetType::Integer &&
        value.integer >= std::numeric_limits<int>::min() &&
        value.integer <= std::numeric_limits<int>::max()) {
        insert.bindInteger(position, value.integer);
        return;
    }
    if (column.type == FieldType::DateTime && value.type == JetType::DateTime) {
        insert.bind(position, JetRowFeed::Batch::storedDateTime(value));
        return;
    }
    insert.bind(position, stored(batch.toVariant(value), column, name));
}

void run(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql))
        throw DbError::fromSql(query.lastError());
}

// Replaces the rows a new database comes with by every row of the six tables of jetFile, in one
// transaction. The rows are read on a thread of their own while the engine writes the ones before.
void copyRows(const QString& path, const QString& jetFile, const std::vector<QList<int>>& places) {
    struct Registration {
        QString name =
            QStringLiteral("zanvoro-convert-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        ~Registration() { QSqlDatabase::removeDatabase(name); }
    } registration;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), registration.name);
    db.setDatabaseName(path);
    if (!db.open())
        throw DbError::fromSql(db.lastError());
    {
        QSqlQuery query(db);
        run(query, QStringLiteral("begin"));
        run(query, QStringLiteral("delete from UserName"));
        run(query, QStringLiteral("delete from Zip"));
        std::vector<std::unique_ptr<BulkInsert>> inserts;
        std::vector<QStringList> columnNames;
        QList<JetRowFeed::Table> tables;
        for (std::size_t t = 0; t < cardTables().size(); ++t) {
            const CardTable& table = cardTables()[t];
            QStringList names;
            for (const CardColumn& column : table.columns)
                names << nameOf(column.name);
            inserts.push_back(std::make_unique<BulkInsert>(db, nameOf(table.name), names));
            columnNames.push_back(names);
            tables.append({nameOf(table.name), places[t]});
        }
        JetRowFeed feed(jetFile, WindowsDatabaseConversion::password(), kTimeLimit, tables);
        JetRowFeed::Batch batch;
        while (feed.next(batch)) {
            const CardTable& table = cardTables()[size_t(batch.table())];
            const QStringList& names = columnNames[size_t(batch.table())];
            inserts[size_t(batch.table())]->write(
                batch.rows(), [&](EngineStatement& insert, qsizetype row, int first) {
                    for (qsizetype i = 0; i < names.size(); ++i)
                        bindStored(insert, first + int(i) + 1, batch, batch.value(row, i),
                                   table.columns[size_t(i)], names.at(i));
                });
        }
        run(query, QStringLiteral("commit"));
    }
    db.close();
}

void removeDatabaseFile(const QString& path) {
    for (const QString& file :
         {path, QString(path + QStringLiteral("-journal")), QString(path + QStringLiteral(".new"))})
        QFile::remove(file);
}

} // namespace

bool WindowsDatabaseConversion::isJetFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(0x15);
    static const QByteArray magic = QByteArray("\x00\x01\x00\x00Standard Jet DB", 19);
    return start.size() == 0x15 && start.startsWith(magic) && start.at(0x14) == 1;
}

void WindowsDatabaseConversion::convert(const QString& jetFile, const QString& target) {
    if (QFileInfo::exists(target))
        throw AppError(QStringLiteral("%1 already exists").arg(QDir::toNativeSeparators(target)));
    JetReader reader(jetFile, password(), kTimeLimit);
    const std::vector<QList<int>> places = placesIn(reader.tables());
    const QString temporary = target + QStringLiteral(".converting");
    removeDatabaseFile(temporary);
    try {
        CardDatabase::create(temporary);
        copyRows(temporary, jetFile, places);
        if (QFileInfo::exists(target))
            throw AppError(QStringLiteral("%1 already exists").arg(QDir::toNativeSeparators(target)));
        FileIo::rename(temporary, target);
        FileIo::syncDirectoryOf(target);
    } catch (...) {
        removeDatabaseFile(temporary);
        throw;
    }
}

QString WindowsDatabaseConversion::convertInPlace(const QString& databasePath) {
    const QString original = QFileInfo(databasePath).absoluteFilePath();
    QString kept = keptPath(original);
    for (int number = 2; QFileInfo::exists(kept); ++number)
        kept = keptPath(original) + u'.' + QString::number(number);
    const QString converted = original + QStringLiteral(".converted");
    removeDatabaseFile(converted);
    convert(original, converted);
    bool keptMade = false;
    try {
        // The original keeps its bytes under a second name; where the file system has no second
        // names, a copy is made and checked on disk before the original is replaced.
        keptMade = FileIo::hardLink(original, kept);
        if (!keptMade) {
            ReplacingFile copy(kept);
            FileIo::copyFile(original, copy.descriptor());
            copy.commit();
            keptMade = true;
        }
        FileIo::rename(converted, original);
        FileIo::syncDirectoryOf(original);
    } catch (...) {
        removeDatabaseFile(converted);
        if (keptMade)
            QFile::remove(kept);
        throw;
    }
    return kept;
}

} // namespace zanvoro
