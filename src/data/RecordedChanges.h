#pragma once

#include <QtGlobal>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace zanvoro {

// The rows one transaction changed, in the order it changed them, with every column of each row
// as it was before (values as the engine stored them, packed in one buffer): enough to put every
// table back exactly as it was, row keys included. Filled from the engine's report of each row
// before it changes (CardChangeFeed::RowObserver).
class RecordedChanges {
public:
    // A row of the main database about to be inserted, changed or deleted; reads its old values
    // through the handle (inside the engine's report).
    void add(sqlite3* handle, int operation, const char* table, qint64 oldKey, qint64 newKey);
    bool isEmpty() const { return m_changes.empty(); }
    std::size_t rowCount() const { return m_changes.size(); }
    // The memory the record holds, roughly.
    std::size_t bytes() const;
    // Once the transaction is over: gives back what the buffers reserved beyond what they hold.
    void compact();

    // Whether a later change of a row, reported as add() is, makes an exact undo impossible: it
    // changes or removes a row the transaction left, takes the key of a row it removed, or files a
    // note under a card it added (the note would be left without its card).
    bool isSpoiltBy(sqlite3* handle, int operation, const char* table, qint64 oldKey, qint64 newKey) const;

    // Puts the rows back, the last change first, through the handle, inside a transaction the
    // caller holds. Raises DbError with the engine's text, or when a row is no longer where the
    // transaction left it.
    void undo(sqlite3* handle) const;

private:
    struct Change {
        std::uint8_t operation;
        std::uint16_t table;
        std::uint16_t columns; // old values kept (none for an insert)
        qint64 oldKey;
        qint64 newKey;
        std::size_t values; // where the old values start in m_values
    };
    enum class Left : std::uint8_t { Added, Changed, Removed };
    struct RowKey {
        std::uint16_t table;
        qint64 key;
        bool operator==(const RowKey&) const = default;
    };
    struct RowKeyHash {
        std::size_t operator()(const RowKey& row) const noexcept {
            return std::hash<qint64>()(row.key) * 31 + row.table;
        }
    };

    int tableIndex(const char* table) const;
    int addTable(const char* table);
    void leave(RowKey row, Left left);

    std::vector<std::string> m_tables;
    std::vector<Change> m_changes;
    std::string m_values;
    // Every row the transaction touched, and how it left it.
    std::unordered_map<RowKey, Left, RowKeyHash> m_left;
};

} // namespace zanvoro
