/*
 * Registers itself as the connection's handler of undoable transactions and as the feed's row
 * observer, and removes both in the destructor. A recorded transaction runs in Recording state,
 * where each reported row goes into a fresh recording that then becomes the kept action. In Idle
 * state a reported row only checks whether it spoils the kept one.
 */
#include "UndoRecorder.h"

#include "EngineHandle.h"
#include "RecordedChanges.h"

namespace zanvoro {

UndoRecorder::UndoRecorder(DbConnection& connection, CardChangeFeed& feed)
    : m_connection(connection)
    , m_feed(feed) {
    m_connection.setUndoableWrites(this);
    m_feed.setRowObserver(this);
}

UndoRecorder::~UndoRecorder() {
    m_feed.setRowObserver(nullptr);
    m_connection.setUndoableWrites(nullptr);
}

void UndoRecorder::record(const std::function<void()>& transaction) {
    // A nested call, or one made during an undo, just runs its transaction, and its rows are
    // handled as the call under way decides.
    if (m_state != State::Idle) {
        m_connection.transaction(transaction);
        return;
    }
    m_recording = std::make_unique<RecordedChanges>();
    m_state = State::Recording;
    try {
        m_connection.transaction(transaction);
    } catch (...) {
        // Nothing was stored: what could be undone before still can.
        m_state = State::Idle;
        m_recording.reset();
        throw;
    }
    m_state = State::Idle;
    std::unique_ptr<RecordedChanges> recorded = std::move(m_recording);
    if (recorded->isEmpty())
        return; // nothing changed (a card already gone): the earlier action stays offered
    recorded->compact();
    // The signal fires only when undo becomes available, not when one action replaces another.
    const bool had = canUndo();
    m_last = std::move(recorded);
    if (!had)
        Q_EMIT availabilityChanged(true);
}

void UndoRecorder::undo() {
    if (!m_last)
        return;
    m_state = State::Undoing;
    try {
        m_connection.transaction([this] { m_last->undo(engineHandle(m_connection.database())); });
    } catch (...) {
        m_state = State::Idle;
        throw;
    }
    m_state = State::Idle;
    drop();
}

void UndoRecorder::forget() {
    drop();
}

std::size_t UndoRecorder::bytes() const {
    return m_last ? m_last->bytes() : 0;
}

void UndoRecorder::rowChanging(sqlite3* handle, int operation, const char* table, qint64 oldKey,
                               qint64 newKey) {
    switch (m_state) {
    case State::Recording:
        m_recording->add(handle, operation, table, oldKey, newKey);
        break;
    case State::Idle:
        if (m_last && m_last->isSpoiltBy(handle, operation, table, oldKey, newKey))
            drop();
        break;
    case State::Undoing:
        // The undo's own writes are neither recorded nor allowed to drop what is being put back.
        break;
    }
}

void UndoRecorder::drop() {
    if (!m_last)
        return;
    m_last.reset();
    Q_EMIT availabilityChanged(false);
}

} // namespace zanvoro
