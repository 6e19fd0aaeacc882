#pragma once

#include "DbConnection.h"

#include <QObject>
#include <functional>
#include <vector>

struct sqlite3;

namespace zanvoro {

// Tells of every change to the card table committed on one connection, whoever made it and
// however: the engine reports each row of NameCard before it is inserted, changed or deleted (a
// card whose number changes with both numbers, a delete of the whole table row by row, a row that
// a REPLACE removes). The numbers gathered are dropped when their transaction is rolled back and
// handed to the receiver once it is committed and no transaction is open: right after the
// statement or transaction of the connection that committed it, or, for a write made on the
// engine's handle outside those, from the event loop. A commit that fails after it was announced
// hands on numbers whose rows did not change; reading them again does no harm. Other tables, and
// other connections to the file, are not reported.
//
// Lives on the connection's thread, and is told of the connection's opening and closing (it is the
// connection's Watcher).
class CardChangeFeed : public QObject, private DbConnection::Watcher {
    Q_OBJECT
public:
    struct Changes {
        std::vector<qint64> keys; // the numbers (row keys) of the cards added, changed or deleted
        bool wholeTable = false;  // more than maxKeys: the whole table is to be read again
    };
    using Receiver = std::function<void(const Changes&)>;

    // Told of every row of every table of the main database before the engine inserts, changes or
    // deletes it (operation: SQLITE_INSERT, SQLITE_UPDATE or SQLITE_DELETE), inside the engine's
    // own report: it may read the row's values through the handle and must not run statements.
    class RowObserver {
    public:
        virtual void rowChanging(sqlite3* handle, int operation, const char* table, qint64 oldKey,
                                 qint64 newKey) = 0;

    protected:
        ~RowObserver() = default;
    };

    CardChangeFeed(DbConnection& connection, Receiver receiver, std::size_t maxKeys);
    ~CardChangeFeed() override;

    // While off, nothing is gathered or handed on (for tests that show what the feed does).
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // One observer at a time (nullptr: none); it is told whether or not the feed is enabled.
    void setRowObserver(RowObserver* observer) { m_rowObserver = observer; }

private:
    void opened(const QSqlDatabase& db) override;
    void closing() override;
    void settled() override;

    void gather(qint64 key);
    void committed();
    void rolledBack();
    void deliver();

    DbConnection& m_connection;
    Receiver m_receiver;
    std::size_t m_maxKeys;
    sqlite3* m_handle = nullptr;
    bool m_enabled = true;
    RowObserver* m_rowObserver = nullptr;
    Changes m_pending;   // of the transaction under way
    Changes m_committed; // not yet handed on
    bool m_deliveryQueued = false;
    bool m_delivering = false;
};

} // namespace zanvoro
