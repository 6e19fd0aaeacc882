#include "WindowsDatabaseConversion.h"

#include "AppError.h"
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
#include <memory>
#include <sqlite3.h>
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
std::vector<qsizetype> columnPlaces(const CardTable& table, const JetTable& source) {
    std::vector<qsizetype> places;
    for (const CardColumn& column : table.columns) {
        qsizetype place = -1;
        for (qsizetype i = 0; i < source.columns.size() && place < 0; ++i)
            if (source.columns[i].name.compare(nameOf(column.name), Qt::CaseInsensitive) == 0)
                place = i;
        if (place < 0)
            throw JetError(QStringLiteral("Not a card database: table %1 has no column %2")
                               .arg(source.name, nameOf(column.name)));
        places.push_back(place);
    }
    return places;
}

// For each of the six tables, the places of its columns in the file's table. Raises JetError unless
// every table, and every column of it, is in the file.
std::vector<std::vector<qsizetype>> placesIn(const QList<JetTable>& present) {
    std::vector<std::vector<qsizetype>> places;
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

QString insertStatement(const CardTable& table) {
    QStringList names;
    QStringList marks;
    for (const CardColumn& column : table.columns) {
        names << nameOf(column.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(nameOf(table.name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

// One insert statement on the engine's own handle: a row's values are bound by place as they are
// stored (null, integer or text) and the statement run.
class RowInsert {
public:
    RowInsert(const QSqlDatabase& db, const QString& sql)
        : m_db(EngineStatement::handle(db)) {
        if (sqlite3_prepare16_v2(m_db, sql.utf16(), -1, &m_statement, nullptr) != SQLITE_OK)
            fail();
    }
    ~RowInsert() { sqlite3_finalize(m_statement); }
    RowInsert(const RowInsert&) = delete;
    RowInsert& operator=(const RowInsert&) = delete;

    void bind(int place, const QVariant& value) {
        int result = SQLITE_OK;
        if (value.isNull())
            result = sqlite3_bind_null(m_statement, place);
        else if (value.metaType().id() == QMetaType::Int || value.metaType().id() == QMetaType::LongLong)
            result = sqlite3_bind_int64(m_statement, place, value.toLongLong());
        else {
            const QString text = value.toString();
            result =
                sqlite3_bind_text16(m_statement, place, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        }
        if (result != SQLITE_OK)
            fail();
    }
    void run() {
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            fail();
        sqlite3_reset(m_statement);
    }

private:
    [[noreturn]] void fail() const { throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db))); }

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

void run(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql))
        throw DbError::fromSql(query.lastError());
}

// Replaces the rows a new database comes with by every row of the six tables of jetFile, in one
// transaction. The rows are read on a thread of their own while the engine writes the ones before.
void copyRows(const QString& path, const QString& jetFile,
              const std::vector<std::vector<qsizetype>>& places) {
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
        std::vector<std::unique_ptr<RowInsert>> inserts;
        QStringList names;
        for (const CardTable& table : cardTables()) {
            inserts.push_back(std::make_unique<RowInsert>(db, insertStatement(table)));
            names << nameOf(table.name);
        }
        JetRowFeed feed(jetFile, WindowsDatabaseConversion::password(), kTimeLimit, names);
        JetRowFeed::Batch batch;
        while (feed.next(batch)) {
            const CardTable& table = cardTables()[size_t(batch.table)];
            const std::vector<qsizetype>& columns = places[size_t(batch.table)];
            RowInsert& insert = *inserts[size_t(batch.table)];
            QStringList columnNames;
            for (const CardColumn& column : table.columns)
                columnNames << nameOf(column.name);
            for (const QVariantList& row : batch.rows) {
                for (size_t i = 0; i < columns.size(); ++i)
                    insert.bind(int(i) + 1,
                                stored(row.value(columns[i]), table.columns[i], columnNames[qsizetype(i)]));
                insert.run();
            }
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
    const std::vector<std::vector<qsizetype>> places = placesIn(reader.tables());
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
