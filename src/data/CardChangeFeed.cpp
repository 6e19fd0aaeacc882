#include "CardChangeFeed.h"

#include "EngineHandle.h"

#include <QMetaObject>
#include <QSqlDatabase>
#include <sqlite3.h>
#include <strings.h>

namespace zanvoro {
namespace {

bool isCardTable(const char* database, const char* table) {
    return strcmp(database, "main") == 0 && strcasecmp(table, "NameCard") == 0;
}

} // namespace

CardChangeFeed::CardChangeFeed(DbConnection& connection, Receiver receiver, std::size_t maxKeys)
    : m_connection(connection)
    , m_receiver(std::move(receiver))
    , m_maxKeys(maxKeys) {
    m_connection.setWatcher(this);
}

CardChangeFeed::~CardChangeFeed() {
    setEnabled(false); // nothing more is handed on
    m_connection.setWatcher(nullptr);
}

void CardChangeFeed::setEnabled(bool enabled) {
    m_enabled = enabled;
    m_pending = {};
    m_committed = {};
}

void CardChangeFeed::opened(const QSqlDatabase& db) {
    m_handle = engineHandle(db);
    m_pending = {};
    m_committed = {};
    // The engine reports every row before it changes; with this report in place it also deletes a
    // whole table row by row instead of emptying it at once.
    sqlite3_preupdate_hook(
        m_handle,
        [](void* feed, sqlite3* handle, int operation, const char* database, const char* table,
           sqlite3_int64 oldKey, sqlite3_int64 newKey) {
            auto* self = static_cast<CardChangeFeed*>(feed);
            if (self->m_rowObserver && strcmp(database, "main") == 0)
                self->m_rowObserver->rowChanging(handle, operation, table, oldKey, newKey);
            if (!isCardTable(database, table))
                return;
            if (operation != SQLITE_INSERT)
                self->gather(oldKey);
            if (operation == SQLITE_INSERT || (operation == SQLITE_UPDATE && newKey != oldKey))
                self->gather(newKey);
        },
        this);
    sqlite3_commit_hook(
        m_handle,
        [](void* feed) {
            static_cast<CardChangeFeed*>(feed)->committed();
            return 0;
        },
        this);
    sqlite3_rollback_hook(
        m_handle, [](void* feed) { static_cast<CardChangeFeed*>(feed)->rolledBack(); }, this);
}

void CardChangeFeed::closing() {
    // What was committed is handed on while the connection can still read it.
    deliver();
    sqlite3_preupdate_hook(m_handle, nullptr, nullptr);
    sqlite3_commit_hook(m_handle, nullptr, nullptr);
    sqlite3_rollback_hook(m_handle, nullptr, nullptr);
    m_handle = nullptr;
    m_pending = {};
    m_committed = {};
}

void CardChangeFeed::settled() {
    deliver();
}

void CardChangeFeed::gather(qint64 key) {
    if (!m_enabled || m_pending.wholeTable)
        return;
    if (m_pending.keys.size() >= m_maxKeys) {
        m_pending.keys = {};
        m_pending.wholeTable = true;
        return;
    }
    m_pending.keys.push_back(key);
}

void CardChangeFeed::committed() {
    // The engine is inside its commit: nothing may run on the connection until it returns.
    if (m_pending.keys.empty() && !m_pending.wholeTable)
        return;
    const Changes changes = std::exchange(m_pending, {});
    m_committed.wholeTable = m_committed.wholeTable || changes.wholeTable ||
                             m_committed.keys.size() + changes.keys.size() > m_maxKeys;
    if (m_committed.wholeTable)
        m_committed.keys = {};
    else
        m_committed.keys.insert(m_committed.keys.end(), changes.keys.begin(), changes.keys.end());
    if (!m_deliveryQueued) {
        m_deliveryQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_deliveryQueued = false;
                deliver();
            },
            Qt::QueuedConnection);
    }
}

void CardChangeFeed::rolledBack() {
    m_pending = {};
}

void CardChangeFeed::deliver() {
    // Inside a transaction the rows read would be those of the transaction, stored or not.
    if (m_delivering || !m_handle || !sqlite3_get_autocommit(m_handle))
        return;
    if (m_committed.keys.empty() && !m_committed.wholeTable)
        return;
    const Changes changes = std::exchange(m_committed, {});
    m_delivering = true;
    struct Done {
        bool& delivering;
        ~Done() { delivering = false; }
    } done{m_delivering};
    m_receiver(changes);
}

} // namespace zanvoro
