#pragma once

#include "CardChangeFeed.h"
#include "DbConnection.h"

#include <QObject>
#include <memory>

namespace zanvoro {

class RecordedChanges;

// The undo of the last destructive action on a connection (DbConnection::undoableTransaction: a
// card deleted with its notes, classes deleted, cards merged or imported). While such an action's
// transaction runs, every row it inserts, changes or deletes, in any table, is recorded from the
// engine's report of each row before it changes (through the change feed, which holds that report);
// undo() puts them all back, newest first, in one transaction.
//
// Kept in memory, for as long as the program runs: it is replaced by the next such action, dropped
// when the card data is emptied or replaced as a whole (forget: initialisation, restore), and
// dropped as soon as a later write changes a row it would put back, takes a number it would give
// back, or files a note under a card it would remove; then it cannot be undone exactly any more.
// Nothing of it is in the database file, so backups, restores and exports see what they always saw.
class UndoRecorder : public QObject,
                     private DbConnection::UndoableWrites,
                     private CardChangeFeed::RowObserver {
    Q_OBJECT
public:
    UndoRecorder(DbConnection& connection, CardChangeFeed& feed);
    ~UndoRecorder() override;

    bool canUndo() const { return m_last != nullptr; }
    // Puts back what the last action changed, in one transaction: all of it, or, at the first
    // error (DbError with the engine's text), none of it, and then it is still offered. Nothing
    // to undo: nothing happens.
    void undo();
    void forget() override;
    // The memory the kept action holds (0: none).
    std::size_t bytes() const;

Q_SIGNALS:
    void availabilityChanged(bool canUndo);

private:
    enum class State { Idle, Recording, Undoing };

    void record(const std::function<void()>& transaction) override;
    void rowChanging(sqlite3* handle, int operation, const char* table, qint64 oldKey,
                     qint64 newKey) override;
    void drop();

    DbConnection& m_connection;
    CardChangeFeed& m_feed;
    State m_state = State::Idle;
    std::unique_ptr<RecordedChanges> m_recording; // of the action under way
    std::unique_ptr<RecordedChanges> m_last;      // what undo() puts back
};

} // namespace zanvoro
