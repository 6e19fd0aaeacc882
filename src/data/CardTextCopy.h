#pragma once

#include "CardTextSnapshot.h"

#include <QList>
#include <QObject>
#include <atomic>
#include <memory>

class QThread;

namespace zanvoro {

class DbConnection;

// The quick search's in-memory copy of the cards' searched columns (see CardTextTable), kept equal
// to the card table of connection's file.
//
// The copy is read on a worker thread with a connection of its own; until it is ready (and
// whenever it cannot be trusted) snapshot() is null and the engine answers instead. The data
// module's change feed tells the copy of every card written on the program's connection:
// cardsChanged with the numbers of the cards added, edited or deleted (they are read again at once
// through connection), or rebuild when too many changed at once or the file was replaced. A worker
// thread never changes the copy; every call here is made on the interface thread.
class CardTextCopy : public QObject {
    Q_OBJECT
public:
    explicit CardTextCopy(DbConnection& connection, QObject* parent = nullptr);
    ~CardTextCopy() override;

    // Reads the copy anew from the file. The copy is unavailable until that is done.
    void rebuild();
    // Stops a reading that is under way and waits for its thread (before the file is replaced).
    void stop();
    // Waits until a reading under way has finished and its copy is in place.
    void waitForReading();
    // The cards of these numbers were added, changed or deleted.
    void cardsChanged(const QList<qint64>& keys);

    // The copy as it stands; null while it is being read or cannot be made.
    std::shared_ptr<const CardTextSnapshot> snapshot() const { return m_snapshot; }
    // Goes up with every change of snapshot().
    quint64 version() const { return m_version; }
    // Goes up with every write told (cardsChanged, rebuild), whether or not a copy is held.
    quint64 writes() const { return m_writes; }
    bool isReading() const { return m_reader != nullptr; }

    // Above this many cards written since the copy was read, it is read again.
    static constexpr std::size_t kMaxChangedCards = 20000;

Q_SIGNALS:
    // snapshot() changed.
    void changed();
    // A reading was stopped before it was done (stop()).
    void readingStopped();

private:
    void startReading(bool keepCurrent);
    bool stopReader(); // false when none was under way
    void finishReading(int generation, std::shared_ptr<const CardTextTable> table, bool failed);
    bool readCards(const QList<qint64>& keys);
    void publish(std::shared_ptr<const CardTextSnapshot> snapshot);

    DbConnection& m_connection;
    std::shared_ptr<const CardTextSnapshot> m_snapshot;
    quint64 m_version = 0;
    quint64 m_writes = 0;
    QThread* m_reader = nullptr;
    std::shared_ptr<std::atomic_bool> m_stopReader;
    int m_generation = 0;
    QList<qint64> m_writtenWhileReading;
};

} // namespace zanvoro
