#include "DatasetScan.h"

#include "DbConnection.h"
#include "DbError.h"
#include "EngineHandle.h"
#include "SqlDataset.h"

#include <QStringList>
#include <sqlite3.h>

namespace zanvoro {
namespace {

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

DatasetScan::DatasetScan(const SqlDataset& dataset, QList<int> fields)
    : m_dataset(dataset)
    , m_fields(std::move(fields))
    , m_values(static_cast<std::size_t>(m_fields.size())) {
    if (m_dataset.isActive())
        m_dataset.recordCount(); // every key, also those still being read
    if (m_dataset.isActive() && m_dataset.m_shape.keyed)
        prepare();
}

DatasetScan::~DatasetScan() {
    sqlite3_finalize(m_statement);
    if (m_reading)
        sqlite3_exec(m_db, "commit", nullptr, nullptr, nullptr);
}

void DatasetScan::prepare() {
    const StatementShape& shape = m_dataset.m_shape;
    // With "*" the field names are the table's columns, so only the fields asked for are read;
    // otherwise the select list as written, whose columns are the fields by number.
    QString columns = shape.columns;
    m_allColumns = columns == QLatin1String("*");
    if (m_allColumns) {
        QStringList names;
        for (int field : std::as_const(m_fields))
            names.append(quoted(m_dataset.m_fields.at(field)));
        columns = names.isEmpty() ? QStringLiteral("rowid") : names.join(QLatin1Char(','));
    }
    // Rows from a key on, in key order: a list in key order is read by stepping along the table,
    // as a plain query would, and any other order by seeking each row.
    const QByteArray sql = (QStringLiteral("select rowid,") + columns + QStringLiteral(" from ") +
                            shape.table + QStringLiteral(" where rowid>=? order by rowid"))
                               .toUtf8();
    m_db = engineHandle(m_dataset.m_connection.database());
    if (sqlite3_prepare_v2(m_db, sql.constData(), static_cast<int>(sql.size()), &m_statement, nullptr) !=
        SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    // One read transaction for the whole pass: the engine takes its shared lock once instead of
    // once per row. Inside a transaction of the program's own, rows are read as it sees them.
    if (sqlite3_get_autocommit(m_db)) {
        if (sqlite3_exec(m_db, "begin", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        m_reading = true;
    }
}

void DatasetScan::read(int row) {
    const bool pending = row == m_dataset.currentRow() && (m_dataset.state() == SqlDataset::State::Edit ||
                                                           m_dataset.state() == SqlDataset::State::Insert);
    if (!m_statement || pending) {
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            m_values[static_cast<std::size_t>(i)] = m_dataset.value(row, m_fields.at(i));
        return;
    }
    if (!seek(m_dataset.m_keys.at(static_cast<std::size_t>(row)))) { // deleted since the dataset opened
        std::fill(m_values.begin(), m_values.end(), QVariant());
        return;
    }
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const int field = m_fields.at(i);
        m_values[static_cast<std::size_t>(i)] =
            columnValue(1 + (m_allColumns ? static_cast<int>(i) : field), row, field);
    }
}

bool DatasetScan::seek(qint64 key) {
    // A few steps forward cost less than a new search from the top of the table; a gap wider
    // than that (a list that skips most of the table) is crossed by a search.
    constexpr int kStepsBeforeSearch = 16;
    if (m_onRow && m_cursorKey == key)
        return true;
    if (m_onRow && m_cursorKey < key) {
        for (int n = 0; n < kStepsBeforeSearch && m_onRow && m_cursorKey < key; ++n)
            step();
        if (!m_onRow || m_cursorKey >= key) // the rows run in key order: passing the key means it is gone
            return m_onRow && m_cursorKey == key;
    }
    sqlite3_reset(m_statement);
    sqlite3_bind_int64(m_statement, 1, key);
    step();
    return m_onRow && m_cursorKey == key;
}

void DatasetScan::step() {
    const int result = sqlite3_step(m_statement);
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    m_onRow = result == SQLITE_ROW;
    if (m_onRow)
        m_cursorKey = sqlite3_column_int64(m_statement, 0);
}

// A column of the current result row as the database driver gives it: text, null, or (for the
// rare value of another kind) read through the dataset so that its type is the driver's.
QVariant DatasetScan::columnValue(int column, int row, int field) const {
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
    }
    default:
        return m_dataset.value(row, field);
    }
}

} // namespace zanvoro
