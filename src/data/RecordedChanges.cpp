/*
 * Records every row change the engine reports for one transaction, before it happens, and can
 * later reverse them all. add() appends a Change and packs the row's old column values into one
 * byte buffer: a type byte, then a fixed-size number or a length and bytes. It also updates
 * m_left, the state each touched row was left in, and isSpoiltBy() tests a later change against
 * that map. undo() walks the changes from last to first and builds a TableUndo per table. Each
 * TableUndo reads the table's columns once, prepares its delete, insert and update statements on
 * first use, and binds the packed values back through Statement::bindValues.
 */
#include "RecordedChanges.h"

#include "DbError.h"

#include <QString>
#include <array>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <strings.h>

namespace zanvoro {
namespace {

const char* const kCardTable = "NameCard";
const char* const kNoteTable = "NoteCard";

QString engineText(sqlite3* handle) {
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

template <typename T> void put(std::string& out, T value) {
    // Copies the value's raw bytes in native order; take reads them back at the same offset and
    // moves at past them.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T> T take(const std::string& in, std::size_t& at) {
    T value;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

void putValue(std::string& out, sqlite3_value* value) {
    const int type = sqlite3_value_type(value);
    // One type byte comes first, and a NULL (the default case) has nothing after it. Example:
    // integer 5 packs as 1 + 8 bytes, and text "ab" as 1 + sizeof(int) + 2 bytes.
    out.push_back(static_cast<char>(type));
    switch (type) {
    case SQLITE_INTEGER:
        put<qint64>(out, sqlite3_value_int64(value));
        break;
    case SQLITE_FLOAT:
        put<double>(out, sqlite3_value_double(value));
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        // The text first, then its length, as the engine asks.
        const void* bytes = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(value))
                                                : sqlite3_value_blob(value);
        const int size = sqlite3_value_bytes(value);
        put<int>(out, size);
        if (size > 0)
            out.append(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
        break;
    }
    default:
        break;
    }
}

QString quoted(const std::string& name) {
    // Doubles any double quote inside the name, so a"b becomes "a""b".
    return u'"' + QString::fromUtf8(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A table's columns in the order the engine reports them, and whether one of them is the row key
// itself (an integer primary key): then the key is put back through that column.
struct TableShape {
    std::vector<std::string> columns;
    bool keyIsColumn = false;
};

class Statement {
public:
    // Owns one prepared statement, finalized on destruction. A failed prepare raises DbError with
    // the engine's message.
    Statement(sqlite3* handle, const QString& sql)
        : m_handle(handle) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(handle, text.constData(), static_cast<int>(text.size()), &m_statement,
                               nullptr) != SQLITE_OK)
            throw DbError(engineText(handle));
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_statement; }
    bool step() {
        const int status = sqlite3_step(m_statement);
        if (status != SQLITE_ROW && status != SQLITE_DONE)
            throw DbError(engineText(m_handle));
        return status == SQLITE_ROW;
    }
    // Runs it once with what is bound; the number of rows it changed.
    int run() {
        step();
        // The reset lets the same statement be bound and run again for the next change of the
        // table.
        sqlite3_reset(m_statement);
        return sqlite3_changes(m_handle);
    }
    void bindKey(int position, qint64 key) { sqlite3_bind_int64(m_statement, position, key); }
    // Binds the packed values of `count` columns from `at` on, from position 1.
    void bindValues(const std::string& values, std::size_t at, int count) {
        for (int position = 1; position <= count; ++position) {
            // Reads back the layout putValue wrote, moving at through each value; any type other
            // than integer, float, text and blob binds NULL. With SQLITE_STATIC the engine does
            // not copy the bytes, so the buffer must stay unchanged while the statement runs.
            const int type = values[at++];
            switch (type) {
            case SQLITE_INTEGER:
                sqlite3_bind_int64(m_statement, position, take<qint64>(values, at));
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(m_statement, position, take<double>(values, at));
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const int size = take<int>(values, at);
                const char* bytes = values.data() + at;
                at += static_cast<std::size_t>(size);
                if (type == SQLITE_TEXT)
                    sqlite3_bind_text(m_statement, position, bytes, size, SQLITE_STATIC);
                else
                    sqlite3_bind_blob(m_statement, position, bytes, size, SQLITE_STATIC);
                break;
            }
            default:
                sqlite3_bind_null(m_statement, position);
            }
        }
    }

private:
    sqlite3* m_handle;
    sqlite3_stmt* m_statement = nullptr;
};

TableShape shapeOf(sqlite3* handle, const std::string& table) {
    Statement info(handle, QStringLiteral("pragma main.table_info(%1)").arg(quoted(table)));
    TableShape shape;
    int keyColumns = 0;
    bool integerKey = false;
    while (info.step()) {
        // table_info gives the column name in column 1, the declared type in column 2 and the key
        // position in column 5, which is above 0 for key columns.
        shape.columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
        if (sqlite3_column_int(info.get(), 5) > 0) {
            ++keyColumns;
            integerKey =
                strcasecmp(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2)), "integer") == 0;
        }
    }
    // Only a single key column declared integer stands for the row key, so inserting its old value
    // restores the key. Otherwise the row key is written as an extra rowid column. integerKey
    // holds the result for the last key column seen, which matters only when there is exactly one.
    shape.keyIsColumn = keyColumns == 1 && integerKey;
    return shape;
}

// The three statements that undo a change of one table, made when first needed.
class TableUndo {
public:
    TableUndo(sqlite3* handle, const std::string& table)
        : m_handle(handle)
        , m_table(table)
        , m_shape(shapeOf(handle, table)) {}

    void removeAdded(qint64 key) {
        Statement& remove =
            statement(0, [&]() -> QString { return QStringLiteral("delete from %1 where rowid = ?"); });
        remove.bindKey(1, key);
        expectOneRow(remove.run());
    }
    void putBack(qint64 key, const std::string& values, std::size_t at, int count) {
        Statement& insert = statement(1, [&]() -> QString {
            QString columns, places;
            for (const std::string& column : m_shape.columns) {
                columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) + quoted(column);
                places += places.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            }
            // Example: columns a and b with no integer key give insert into "T" ("a", "b", rowid)
            // values (?, ?, ?), with the old key bound third.
            if (!m_shape.keyIsColumn) {
                columns += QStringLiteral(", rowid");
                places += QStringLiteral(", ?");
            }
            return QStringLiteral("insert into %1 (") + columns + QStringLiteral(") values (") + places +
                   QStringLiteral(")");
        });
        bind(insert, key, values, at, count);
        insert.run();
    }
    void changeBack(qint64 key, qint64 changedKey, const std::string& values, std::size_t at, int count) {
        Statement& update = statement(2, [&]() -> QString {
            QString columns;
            for (const std::string& column : m_shape.columns)
                columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) + quoted(column) +
                           QStringLiteral(" = ?");
            if (!m_shape.keyIsColumn)
                columns += QStringLiteral(", rowid = ?");
            return QStringLiteral("update %1 set ") + columns + QStringLiteral(" where rowid = ?");
        });
        bind(update, key, values, at, count);
        // The update sets the old values and old key, and matches the row by the key the change
        // left it under. That where-key comes after the old values and, without an integer key,
        // after the restored rowid: for columns a and b it goes at place 4, with the old key at 3.
        update.bindKey(static_cast<int>(m_shape.columns.size()) + (m_shape.keyIsColumn ? 1 : 2), changedKey);
        expectOneRow(update.run());
    }

private:
    template <typename Sql> Statement& statement(int which, Sql sql) {
        // Each of the three statements is prepared at most once per TableUndo, with %1 replaced by
        // the quoted table name.
        if (!m_statements[which])
            m_statements[which] = std::make_unique<Statement>(m_handle, QString(sql()).arg(quoted(m_table)));
        return *m_statements[which];
    }
    void bind(Statement& statement, qint64 key, const std::string& values, std::size_t at, int count) {
        // The number of old values kept must equal the table's current column count; a difference
        // means the table was altered after the change was recorded.
        if (count != static_cast<int>(m_shape.columns.size()))
            throw DbError(QStringLiteral("数据表已被改动，无法撤销！"));
        statement.bindValues(values, at, count);
        if (!m_shape.keyIsColumn)
            statement.bindKey(count + 1, key);
    }
    static void expectOneRow(int changed) {
        // A delete or update that hits no row means the row is no longer under the key the
        // transaction left it with.
        if (changed != 1)
            throw DbError(QStringLiteral("数据已被改动，无法撤销！"));
    }

    sqlite3* m_handle;
    std::string m_table;
    TableShape m_shape;
    std::array<std::unique_ptr<Statement>, 3> m_statements;
};

} // namespace

int RecordedChanges::tableIndex(const char* table) const {
    // Exact, case-sensitive match against the names, kept in the order each table was first seen.
    for (std::size_t i = 0; i < m_tables.size(); ++i)
        if (m_tables[i] == table)
            return static_cast<int>(i);
    return -1;
}

int RecordedChanges::addTable(const char* table) {
    const int known = tableIndex(table);
    if (known >= 0)
        return known;
    // The index is stored in 16 bits in Change and RowKey.
    m_tables.emplace_back(table);
    return static_cast<int>(m_tables.size()) - 1;
}

void RecordedChanges::leave(RowKey row, Left left) {
    // A later Changed or Removed replaces an earlier Changed or Removed, so a row changed and then
    // removed ends up Removed.
    const auto [it, added] = m_left.try_emplace(row, left);
    // A row the transaction added stays added whatever it did with it next; one it removed and
    // added again is changed.
    if (!added && it->second != Left::Added)
        it->second = left == Left::Added ? Left::Changed : left;
}

void RecordedChanges::add(sqlite3* handle, int operation, const char* table, qint64 oldKey, qint64 newKey) {
    const auto index = static_cast<std::uint16_t>(addTable(table));
    // values records where this change's old values will start, before any are appended; an insert
    // keeps none.
    Change change{static_cast<std::uint8_t>(operation), index, 0, oldKey, newKey, m_values.size()};
    if (operation != SQLITE_INSERT) {
        const int columns = sqlite3_preupdate_count(handle);
        for (int column = 0; column < columns; ++column) {
            sqlite3_value* value = nullptr;
            // A column whose old value cannot be read is kept as NULL, so the count still matches
            // the table's columns.
            if (sqlite3_preupdate_old(handle, column, &value) != SQLITE_OK || !value)
                m_values.push_back(static_cast<char>(SQLITE_NULL));
            else
                putValue(m_values, value);
        }
        change.columns = static_cast<std::uint16_t>(columns);
    }
    m_changes.push_back(change);
    switch (operation) {
    case SQLITE_INSERT:
        leave({index, newKey}, Left::Added);
        break;
    case SQLITE_DELETE:
        leave({index, oldKey}, Left::Removed);
        break;
    default:
        // An update that moves a row to a new key frees the old key as a delete would, and leaves
        // the row under the new one.
        if (oldKey != newKey)
            leave({index, oldKey}, Left::Removed);
        leave({index, newKey}, Left::Changed);
    }
}

std::size_t RecordedChanges::bytes() const {
    // An estimate: each map entry is counted as key, state and two pointers, plus one pointer per
    // bucket.
    return m_changes.capacity() * sizeof(Change) + m_values.capacity() +
           m_left.size() * (sizeof(RowKey) + sizeof(Left) + 2 * sizeof(void*)) +
           m_left.bucket_count() * sizeof(void*);
}

void RecordedChanges::compact() {
    m_changes.shrink_to_fit();
    m_values.shrink_to_fit();
}

bool RecordedChanges::isSpoiltBy(sqlite3* handle, int operation, const char* table, qint64 oldKey,
                                 qint64 newKey) const {
    const int index = tableIndex(table);
    if (index >= 0) {
        const auto row = [index](qint64 key) { return RowKey{static_cast<std::uint16_t>(index), key}; };
        // Any change to a row the transaction touched: the row is no longer as it left it, or a key
        // it freed is taken.
        if (operation != SQLITE_INSERT && m_left.contains(row(oldKey)))
            return true;
        if (operation != SQLITE_DELETE && m_left.contains(row(newKey)))
            return true;
    }
    // Beyond the recorded rows themselves, only inserts and updates of the note table can spoil
    // the record, and only when the card table was recorded too.
    if (operation == SQLITE_DELETE || strcasecmp(table, kNoteTable) != 0)
        return false;
    const int cards = tableIndex(kCardTable);
    sqlite3_value* card = nullptr;
    // Column 0 of the note's new values is read as its card's key. If that card was added by the
    // transaction, the undo would delete it and leave the note without its card.
    if (cards < 0 || sqlite3_preupdate_new(handle, 0, &card) != SQLITE_OK || !card)
        return false;
    const auto left = m_left.find({static_cast<std::uint16_t>(cards), sqlite3_value_int64(card)});
    return left != m_left.end() && left->second == Left::Added;
}

void RecordedChanges::undo(sqlite3* handle) const {
    std::vector<std::unique_ptr<TableUndo>> tables(m_tables.size());
    // Last change first, so each row is restored over the state the following change had left it
    // in.
    for (auto change = m_changes.crbegin(); change != m_changes.crend(); ++change) {
        auto& table = tables[change->table];
        // A TableUndo is made on the first change of its table met here, and its statements last
        // for this undo only.
        if (!table)
            table = std::make_unique<TableUndo>(handle, m_tables[change->table]);
        switch (change->operation) {
        case SQLITE_INSERT:
            table->removeAdded(change->newKey);
            break;
        case SQLITE_DELETE:
            // A deleted row goes back with its old key and all its old values.
            table->putBack(change->oldKey, m_values, change->values, change->columns);
            break;
        default:
            table->changeBack(change->oldKey, change->newKey, m_values, change->values, change->columns);
        }
    }
}

} // namespace zanvoro
