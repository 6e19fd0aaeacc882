/*
 * Presents a SQL statement as a browsable, editable dataset with a current row, bof/eof flags and
 * the states Browse, Edit and Insert. For a statement over one table (StatementShape's keyed
 * case), it holds only row keys and reads rows on demand in RowCache blocks by key. Any other
 * statement has all its rows read at once, with positions standing in as keys. Edits go to a
 * buffer that post writes back by rowid. A detail dataset reloads its keys whenever its master
 * resets or moves. A long key list can arrive in two steps, finished by completeKeys.
 */
#include "SqlDataset.h"

#include "BackgroundKeys.h"
#include "DbConnection.h"
#include "DbError.h"
#include "RowKeyReader.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <unordered_map>

namespace zanvoro {
namespace {

// The named parameter that the detail filter binds to the master's current value; only loadKeys
// inserts it.
const QString kMasterParam = QStringLiteral(":zvMasterValue");

DbError emptyDataset() {
    return DbError(QStringLiteral("Cannot perform this operation on an empty dataset"));
}

} // namespace

SqlDataset::SqlDataset(DbConnection& connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection) {}

SqlDataset::~SqlDataset() = default;

void SqlDataset::setSql(const QString& sql) {
    // Closing first means a new statement never runs with the old keys, cache or edit buffer.
    close();
    m_sql = sql;
    m_table.clear();
    m_params.clear();
}

void SqlDataset::setParam(const QString& name, const QVariant& value) {
    m_params.insert(DbConnection::paramName(name), value);
}

void SqlDataset::setTable(const QString& table) {
    setSql(QStringLiteral("select * from ") + table);
    // setSql clears m_table, so the table name must be set after it. statementToRun adds the
    // master filter only for a dataset set up this way.
    m_table = table;
}

void SqlDataset::setMasterLink(SqlDataset* master, const QString& masterField, const QString& detailField) {
    close();
    // The old master's signals are cut, so only the current master drives onMasterMoved.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    if (!master)
        return;
    connect(master, &SqlDataset::reset, this, &SqlDataset::onMasterMoved);
    connect(master, &SqlDataset::currentChanged, this, &SqlDataset::onMasterMoved);
}

QString SqlDataset::statementToRun() const {
    if (!m_master || m_table.isEmpty())
        return m_sql;
    // Example: table "T" with detail field "masterId" runs "select * from T where masterId =
    // :zvMasterValue".
    return m_sql + QStringLiteral(" where ") + m_detailField + QStringLiteral(" = ") + kMasterParam;
}

void SqlDataset::open() {
    openWith(nullptr);
}

void SqlDataset::openWithKeys(std::vector<qint64> keys) {
    openWith(&keys);
}

void SqlDataset::openWith(std::vector<qint64>* keys) {
    // Opening an active dataset does nothing; close or setSql must come first to run a new
    // statement.
    if (isActive())
        return;
    m_shape = StatementShape::parse(statementToRun());
    if (keys && !m_shape.keyed)
        throw DbError(QStringLiteral("Row keys can only be given for a query over one table"));
    m_cache.clear();
    m_allRows.clear();
    if (m_shape.keyed) {
        loadFields();
        // The keys given replace the list by swap. Only a dataset without a master reads in two
        // steps, because readRestOfKeys binds m_params without the master value.
        if (keys)
            m_keys.swap(*keys);
        else if (m_firstKeys > 0 && !m_master)
            readRestOfKeys();
        else
            loadKeys();
    } else {
        loadAllRows();
    }
    ++m_openCount;
    m_state = State::Browse;
    // An open dataset always starts at its first row with bof set; eof is set only when it is
    // empty.
    m_current = isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = isEmpty();
    Q_EMIT reset();
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentChanged(m_current);
}

void SqlDataset::readRestOfKeys() {
    // The first screen needs only its own keys; the whole list is read meanwhile on a connection
    // of its own, so that a long list shows at once.
    const std::atomic_bool never{false};
    // The flag never turns true, so the read cannot come back empty and value() always holds a
    // list.
    m_keys =
        RowKeyReader::read(m_connection,
                           m_shape.keyStatement() + QStringLiteral(" limit ") + QString::number(m_firstKeys),
                           m_params, never)
            .value();
    // Example: with m_firstKeys 200 and 150 matching rows, the list is complete. With exactly 200,
    // the background read still starts, and completeKeys later finds nothing new.
    if (static_cast<int>(m_keys.size()) < m_firstKeys)
        return; // that is all of it
    m_restOfKeys =
        std::make_unique<BackgroundKeys>(m_connection.filePath(), m_shape.keyStatement(), m_params);
    connect(m_restOfKeys.get(), &BackgroundKeys::done, this, &SqlDataset::completeKeys);
}

void SqlDataset::completeKeys() {
    if (!m_restOfKeys)
        return;
    // Ownership is released first, so m_restOfKeys is already null for the rest of this call and a
    // nested call returns at once.
    BackgroundKeys* rest = m_restOfKeys.release();
    std::optional<std::vector<qint64>> all = rest->take();
    rest->disconnect(this); // its signal may still be on its way
    rest->deleteLater();    // this may run from its own signal
    // When take gives nothing, the whole list is read again here, synchronously, on this dataset's
    // own connection.
    if (!all) {
        const std::atomic_bool never{false};
        all = RowKeyReader::read(m_connection, m_shape.keyStatement(), m_params, never);
    }
    const std::size_t known = m_keys.size();
    // If the full list begins with the keys already known, rows are only appended. Example: 200
    // known and 1000 read emit rowsAboutToBeAppended(200, 999).
    if (all->size() >= known && std::equal(m_keys.begin(), m_keys.end(), all->begin())) {
        if (all->size() == known)
            return;
        Q_EMIT rowsAboutToBeAppended(static_cast<int>(known), static_cast<int>(all->size()) - 1);
        m_keys = std::move(*all);
        m_cache.clear(); // a block read so far ends at the rows then known
        Q_EMIT rowsAppended();
        return;
    }
    // The table changed in between: the list as it is now, on the same row where it still is.
    const qint64 key = m_current >= 0 && m_current < static_cast<int>(known)
                           ? m_keys[static_cast<std::size_t>(m_current)]
                           : 0;
    const int oldRow = m_current;
    m_keys = std::move(*all);
    m_cache.clear();
    const auto it = oldRow >= 0 ? std::find(m_keys.begin(), m_keys.end(), key) : m_keys.end();
    // The current row follows its key to its new position. If that key is gone, the old position
    // is clamped to the new count: row 950 of a list now 900 long becomes 899.
    m_current = isEmpty()            ? -1
                : it != m_keys.end() ? static_cast<int>(it - m_keys.begin())
                                     : std::clamp(oldRow, 0, knownRowCount() - 1);
    m_bof = m_eof = isEmpty();
    Q_EMIT reset();
    Q_EMIT currentChanged(m_current);
}

void SqlDataset::dropRestOfKeys() {
    m_restOfKeys.reset();
}

int SqlDataset::recordCount() const {
    // Logically const: the result does not change, its rows only become known.
    const_cast<SqlDataset*>(this)->completeKeys();
    return knownRowCount();
}

void SqlDataset::close() {
    if (!isActive())
        return;
    // Abandons a background read, so its result is never merged into a closed or reopened dataset.
    dropRestOfKeys();
    m_state = State::Inactive;
    m_keys.clear();
    m_allRows.clear();
    m_cache.clear();
    m_buffer.clear();
    m_modified = false;
    m_current = -1;
    m_bof = m_eof = true;
    Q_EMIT reset();
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentChanged(m_current);
}

int SqlDataset::execSql() {
    // Runs m_sql as given, without the master filter, and leaves keys, rows and state untouched.
    QSqlQuery query = m_connection.run(m_sql, m_params);
    return query.numRowsAffected();
}

void SqlDataset::loadFields() {
    // The fields of a keyed query, and their declared types, without reading a row.
    QSqlQuery query = m_connection.run(m_shape.rowStatement(0), {});
    const QSqlRecord record = query.record();
    std::unordered_map<std::u16string, FieldType> declared;
    QSqlQuery info = m_connection.run(QStringLiteral("pragma table_info(") + m_shape.table + ')', {});
    while (info.next())
        declared[info.value(1).toString().toLower().toStdU16String()] =
            fieldTypeFromDeclared(info.value(2).toString());
    m_fields.clear();
    m_types.clear();
    for (int i = 1; i < record.count(); ++i) { // column 0 is the row key
        m_fields.append(record.fieldName(i));
        const auto it = declared.find(record.fieldName(i).toLower().toStdU16String());
        // A result field missing from the table's declared columns, such as an expression, is
        // treated as Text.
        m_types.push_back(it != declared.end() ? it->second : FieldType::Text);
    }
}

void SqlDataset::loadKeys() {
    QVariantMap params = m_params;
    if (m_master) {
        const int column = m_master->isActive() ? m_master->fieldIndex(m_masterField) : -1;
        // With no active master or no such field, NULL is bound, and "= NULL" is true for no row,
        // so the detail comes up empty.
        params.insert(kMasterParam, column >= 0 ? m_master->currentValue(column) : QVariant());
    }
    const std::atomic_bool never{false};
    m_keys = RowKeyReader::read(m_connection, m_shape.keyStatement(), params, never).value();
}

void SqlDataset::loadAllRows() {
    // A statement without row keys is run once: its fields and all its rows together.
    QSqlQuery query = m_connection.run(statementToRun(), m_params);
    const QSqlRecord record = query.record();
    m_fields.clear();
    m_types.assign(static_cast<std::size_t>(record.count()), FieldType::Text);
    for (int i = 0; i < record.count(); ++i)
        m_fields.append(record.fieldName(i));
    m_keys.clear();
    while (query.next()) {
        Row row(m_fields.size());
        for (int i = 0; i < m_fields.size(); ++i)
            row[i] = query.value(i);
        m_allRows.push_back(std::move(row));
        // Positions stand in as keys, so count, emptiness and the current-row logic work the same
        // as for a keyed result.
        m_keys.push_back(static_cast<qint64>(m_keys.size()));
    }
}

const Row& SqlDataset::rowAt(int row) const {
    if (!m_shape.keyed)
        return m_allRows.at(static_cast<std::size_t>(row));
    if (const Row* cached = m_cache.find(row))
        return *cached;
    if (row >= knownRowCount())
        recordCount(); // a row beyond those known waits for the rest of the keys
    // The whole block holding row is read in one statement. Example: row 300 is in block 2, which
    // covers rows 256 up to the lesser of 384 and the known count.
    const int block = RowCache::blockOf(row);
    const int begin = block * RowCache::kBlockRows;
    const int end = std::min(begin + RowCache::kBlockRows, knownRowCount());
    QSqlQuery query(m_connection.database());
    query.setForwardOnly(true);
    if (!query.prepare(m_shape.rowStatement(end - begin)))
        throw DbError::fromSql(query.lastError());
    for (int i = begin; i < end; ++i)
        query.addBindValue(m_keys[static_cast<std::size_t>(i)]);
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
    // Rows are matched by key, because the engine's row order need not follow the order of the
    // bound keys.
    std::unordered_map<qint64, Row> found;
    while (query.next()) {
        Row values(m_fields.size());
        for (int i = 0; i < m_fields.size(); ++i)
            values[i] = query.value(i + 1);
        found.emplace(query.value(0).toLongLong(), std::move(values));
    }
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(end - begin));
    for (int i = begin; i < end; ++i) {
        auto it = found.find(m_keys[static_cast<std::size_t>(i)]);
        rows.push_back(it != found.end() ? std::move(it->second) : Row(m_fields.size())); // gone meanwhile
    }
    m_cache.store(block, std::move(rows));
    // The block was just stored, so this find succeeds whenever row lies within the block's rows.
    return *m_cache.find(row);
}

int SqlDataset::recNo() const {
    // recNo is 1-based, and -1 while a new row is being inserted.
    if (m_state == State::Insert || m_current < 0)
        return -1;
    return m_current + 1;
}

int SqlDataset::fieldIndex(const QString& name) const {
    // The first name matching without regard to case wins.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

SqlField SqlDataset::fieldByName(const QString& name) {
    requireActive();
    const int column = fieldIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    return SqlField(this, column);
}

QVariant SqlDataset::currentValue(int column) const {
    // While editing or inserting, the current row is read from the buffer, not from the stored
    // row.
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.at(column);
    // A position outside the known rows gives an invalid QVariant rather than throwing.
    if (m_current < 0 || m_current >= knownRowCount())
        return {};
    return rowAt(m_current).at(column);
}

QVariant SqlDataset::value(int row, int column) const {
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return m_buffer.at(column);
    return rowAt(row).at(column);
}

QVariant SqlDataset::displayValue(int row, int column) const noexcept {
    // For views: any failure to read a row shows as an empty value and never escapes.
    try {
        return value(row, column);
    } catch (...) {
        return {};
    }
}

void SqlDataset::requireActive() const {
    if (!isActive())
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void SqlDataset::requireCurrent() const {
    requireActive();
    if (isEmpty())
        throw emptyDataset();
}

void SqlDataset::setCurrent(int row, bool bof, bool eof) {
    const bool moved = row != m_current;
    m_current = row;
    m_bof = bof;
    m_eof = eof;
    // bof and eof are always updated, but currentChanged is emitted only on a real move.
    if (moved)
        Q_EMIT currentChanged(m_current);
}

void SqlDataset::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void SqlDataset::first() {
    requireActive();
    // Every move first posts a modified buffer or drops an unmodified one, through
    // checkBrowseMode.
    checkBrowseMode();
    setCurrent(isEmpty() ? -1 : 0, true, isEmpty());
}

void SqlDataset::last() {
    requireActive();
    checkBrowseMode();
    // recordCount waits for all keys, so the last row is the true last row. An empty dataset gets
    // -1 with both bof and eof set.
    setCurrent(recordCount() - 1, isEmpty(), true);
}

void SqlDataset::next() {
    requireActive();
    checkBrowseMode();
    // At the last row, next sets eof without moving or signalling, and prior at the first row does
    // the same with bof.
    if (m_current + 1 < recordCount())
        setCurrent(m_current + 1, false, false);
    else
        m_eof = true;
}

void SqlDataset::prior() {
    requireActive();
    checkBrowseMode();
    if (m_current > 0)
        setCurrent(m_current - 1, false, false);
    else
        m_bof = true;
}

void SqlDataset::moveTo(int row) {
    requireActive();
    // The known rows are checked first, so moving within them never waits for the background keys;
    // only a row beyond them calls recordCount.
    if (row < 0 || (row >= knownRowCount() && row >= recordCount()))
        return;
    // Returning here leaves a pending edit alone when moving onto the row already current.
    if (row == m_current && m_state == State::Browse)
        return;
    checkBrowseMode();
    setCurrent(row, false, false);
}

void SqlDataset::edit() {
    requireCurrent();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (!m_shape.keyed)
        throw DbError(QStringLiteral("This result cannot be edited"));
    // The buffer starts as a copy of the stored row, and m_changed marks which columns postUpdate
    // will write.
    m_buffer = rowAt(m_current);
    m_changed.assign(static_cast<std::size_t>(m_fields.size()), false);
    m_modified = false;
    setState(State::Edit);
}

void SqlDataset::append() {
    requireActive();
    if (!m_shape.keyed)
        throw DbError(QStringLiteral("This result cannot be edited"));
    checkBrowseMode();
    m_buffer = Row(m_fields.size());
    m_changed.assign(static_cast<std::size_t>(m_fields.size()), false);
    m_modified = false;
    if (m_master) {
        const int detail = fieldIndex(m_detailField);
        const int master = m_master->fieldIndex(m_masterField);
        if (detail >= 0 && master >= 0) {
            // The detail's link field is taken from the master's current row and marked changed,
            // so it is inserted even if the user never sets it.
            m_buffer[detail] = m_master->currentValue(master);
            m_changed[static_cast<std::size_t>(detail)] = true;
        }
    }
    m_returnRow = m_current;
    // The new row sits one past every key, and m_keys gains its key only when postInsert succeeds.
    const int row = recordCount();
    Q_EMIT rowAboutToBeInserted(row);
    setState(State::Insert);
    m_current = row;
    m_bof = m_eof = false;
    Q_EMIT rowInserted(row);
    Q_EMIT currentChanged(row);
}

void SqlDataset::setFieldValue(int column, const QVariant& value) {
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbError(QStringLiteral("Dataset not in edit or insert mode"));
    const QString& name = m_fields.at(column);
    // The value is converted to the column's declared type before it is buffered, so a failing
    // conversion leaves the buffer as it was.
    m_buffer[column] = FieldConvert::toStored(value, m_types.at(static_cast<std::size_t>(column)), name);
    m_changed[static_cast<std::size_t>(column)] = true;
    m_modified = true;
    Q_EMIT rowChanged(m_current);
}

void SqlDataset::postUpdate() {
    QStringList assignments;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_changed[static_cast<std::size_t>(i)])
            continue;
        assignments.append(m_fields.at(i) + QStringLiteral("=?"));
        values.append(m_buffer.at(i));
    }
    // With no column set, nothing is written and no statement runs.
    if (assignments.isEmpty())
        return;
    QSqlQuery query(m_connection.database());
    if (!query.prepare(QStringLiteral("update ") + m_shape.table + QStringLiteral(" set ") +
                       assignments.join(QLatin1Char(',')) + QStringLiteral(" where rowid=?")))
        throw DbError::fromSql(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    query.addBindValue(m_keys.at(static_cast<std::size_t>(m_current)));
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
    m_connection.statementEnded();
    Q_EMIT rowWritten(m_keys.at(static_cast<std::size_t>(m_current)));
}

void SqlDataset::postInsert() {
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_changed[static_cast<std::size_t>(i)])
            continue;
        columns.append(m_fields.at(i));
        marks.append(QStringLiteral("?"));
        values.append(m_buffer.at(i));
    }
    QSqlQuery query(m_connection.database());
    QString sql = QStringLiteral("insert into ") + m_shape.table;
    // An insert with no column set still makes a row, from the table's defaults.
    if (columns.isEmpty())
        sql += QStringLiteral(" default values");
    else
        sql += QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(") values (") +
               marks.join(QLatin1Char(',')) + QLatin1Char(')');
    if (!query.prepare(sql))
        throw DbError::fromSql(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
    // The new rowid goes at the end of the list, which is exactly the position append made
    // current.
    m_keys.push_back(query.lastInsertId().toLongLong());
    m_connection.statementEnded();
    Q_EMIT rowWritten(m_keys.back());
}

void SqlDataset::post() {
    requireActive();
    if (m_state == State::Browse)
        return;
    if (m_state == State::Edit)
        postUpdate();
    else
        postInsert();
    // The stored row is read back, so that it shows what the engine holds.
    m_cache.clear();
    m_buffer.clear();
    m_modified = false;
    setState(State::Browse);
    Q_EMIT rowChanged(m_current);
}

void SqlDataset::cancel() {
    if (m_state == State::Edit) {
        m_buffer.clear();
        m_modified = false;
        setState(State::Browse);
        Q_EMIT rowChanged(m_current);
    } else if (m_state == State::Insert) {
        const int row = m_current;
        Q_EMIT rowAboutToBeRemoved(row);
        m_buffer.clear();
        m_modified = false;
        // Cancelling an insert goes back to the row that was current before append, clamped to the
        // count; an empty dataset gets -1.
        m_current = isEmpty() ? -1 : std::clamp(m_returnRow, 0, recordCount() - 1);
        m_bof = m_eof = isEmpty();
        setState(State::Browse);
        Q_EMIT rowRemoved(row);
        Q_EMIT currentChanged(m_current);
    }
}

void SqlDataset::checkBrowseMode() {
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // A modified buffer is posted, and one never changed is dropped, so an untouched appended row
    // disappears.
    if (m_modified)
        post();
    else
        cancel();
}

void SqlDataset::remove() {
    requireActive();
    if (m_state == State::Insert) {
        // Removing a row still being inserted only discards it.
        cancel();
        return;
    }
    requireCurrent();
    removeKey(currentKey());
}

qint64 SqlDataset::currentKey() const {
    requireCurrent();
    if (m_current < 0 || m_current >= knownRowCount())
        throw emptyDataset();
    return m_keys.at(static_cast<std::size_t>(m_current));
}

void SqlDataset::removeKey(qint64 key) {
    requireActive();
    // The full list is needed before the key is searched. A pending edit is discarded, not posted,
    // before the delete.
    completeKeys();
    cancel();
    if (!m_shape.keyed)
        throw DbError(QStringLiteral("This result cannot be edited"));
    QSqlQuery query(m_connection.database());
    if (!query.prepare(QStringLiteral("delete from ") + m_shape.table + QStringLiteral(" where rowid=?")))
        throw DbError::fromSql(query.lastError());
    query.addBindValue(key);
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
    m_connection.statementEnded();
    const auto listed = std::find(m_keys.begin(), m_keys.end(), key);
    if (listed != m_keys.end()) {
        const int row = static_cast<int>(listed - m_keys.begin());
        Q_EMIT rowAboutToBeRemoved(row);
        m_keys.erase(listed);
        m_cache.clear();
        // Example: with current row 5, deleting row 3 makes it 4. Deleting row 5 itself keeps 5,
        // which is now the next row, or the new last row if 5 was last.
        const int current = m_current > row ? m_current - 1 : m_current;
        m_current = isEmpty() ? -1 : std::clamp(current, 0, recordCount() - 1);
        m_bof = m_eof = isEmpty();
        Q_EMIT rowRemoved(row);
        Q_EMIT currentChanged(m_current);
    }
    // rowWritten is emitted even for a key this dataset did not list, since the table changed all
    // the same.
    Q_EMIT rowWritten(key);
}

void SqlDataset::refresh() {
    refreshWith(nullptr);
}

void SqlDataset::refreshWithKeys(std::vector<qint64> keys) {
    refreshWith(&keys);
}

void SqlDataset::refreshWith(std::vector<qint64>* keys) {
    requireActive();
    if (keys && !m_shape.keyed)
        throw DbError(QStringLiteral("Row keys can only be given for a query over one table"));
    checkBrowseMode();
    dropRestOfKeys(); // the statement is run again anyway
    // The background read is dropped just above, so recordCount here returns the known count
    // without waiting.
    const bool hadRow = m_current >= 0 && m_current < recordCount();
    const qint64 key = hadRow ? m_keys.at(static_cast<std::size_t>(m_current)) : 0;
    const int oldRow = m_current;
    m_cache.clear();
    if (keys)
        m_keys.swap(*keys);
    else if (m_shape.keyed)
        loadKeys();
    else {
        m_allRows.clear();
        loadAllRows();
    }
    int row = -1;
    if (!isEmpty()) {
        // A keyed result follows the old current key; otherwise, or when the key is gone, the old
        // position is clamped.
        const auto it = hadRow && m_shape.keyed ? std::find(m_keys.begin(), m_keys.end(), key) : m_keys.end();
        row = it != m_keys.end() ? static_cast<int>(it - m_keys.begin())
                                 : std::clamp(oldRow, 0, recordCount() - 1);
    }
    m_current = row;
    m_bof = m_eof = isEmpty();
    Q_EMIT reset();
    Q_EMIT currentChanged(m_current);
}

void SqlDataset::onMasterMoved() {
    // An inactive detail ignores its master, and opening it later reads the keys for the master's
    // row at that moment.
    if (!isActive())
        return;
    checkBrowseMode();
    dropRestOfKeys();
    m_cache.clear();
    loadKeys();
    // A detail always starts again at its first row for the master's new row.
    m_current = isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = isEmpty();
    Q_EMIT reset();
    Q_EMIT currentChanged(m_current);
}

} // namespace zanvoro
