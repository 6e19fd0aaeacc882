#pragma once

#include "DatabaseReaders.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

class QThread;

namespace zanvoro {

class DbConnection;

// One read of the card database at a time on a thread of its own, for an owner on the interface
// thread that wants its answer there: the read works on a connection of its own to the file, tells
// how far it has come, and leaves what it found in the owner's members; finished() then says, on
// the interface thread, that the owner may read them. Each start makes a new read: whatever an
// earlier one still sends is dropped. Stopping a read ends it at once and waits for its thread;
// nothing of it is sent afterwards. A read under way while the database file is replaced is
// stopped, and `startAgain` is called afterwards, for the owner to start it anew on the file put in
// its place. Destroying it stops a read under way.
class BackgroundRead : public QObject {
    Q_OBJECT
public:
    // What a read is given on its thread.
    class Task {
    public:
        // Set when the read is to end; the work looks at it between its steps.
        const std::atomic_bool* cancel() const { return &m_read->m_cancel; }
        bool cancelled() const { return m_read->m_cancel; }
        // The figures the owner shows have changed: the work keeps them where both threads may read
        // them (atomics) before it says so. At most one report waits at a time.
        void progressed() const;

    private:
        friend class BackgroundRead;
        Task(BackgroundRead* read, int generation)
            : m_read(read)
            , m_generation(generation) {}
        BackgroundRead* m_read;
        int m_generation;
    };
    // Runs on the read's thread. It raises AppError (or any std::exception) to fail; its answer goes
    // into the owner's members, which the owner reads after finished().
    using Work = std::function<void(DbConnection& database, const Task& task)>;

    explicit BackgroundRead(std::function<void()> startAgain, QObject* parent = nullptr);
    ~BackgroundRead() override;

    // Starts `work` on a thread with a connection of its own to `filePath`; a read under way is
    // stopped first.
    void start(const QString& filePath, Work work);
    // A read that failed before it could begin: finished() follows from the event loop as after a
    // read, with `error`.
    void fail(const QString& error);
    // Ends a read under way and waits for its thread. True when one was under way: what it left
    // is then void.
    bool stop();
    // From start to finished() or stop.
    bool isBusy() const { return m_busy; }
    // Waits for the thread of the last read to end, for an owner that reads the answer sooner than
    // finished().
    void waitForThread();
    // Why the last read failed, once finished() was sent; empty when it did not.
    const QString& error() const { return m_error; }

Q_SIGNALS:
    // Sent on the thread that made this object, for the read under way only.
    void progressed();
    void finished();

private:
    void run(int generation, const QString& filePath, const Work& work);
    void finish(int generation);

    QThread* m_thread = nullptr;
    std::atomic_bool m_cancel{false};
    std::atomic_bool m_progressPosted{false};
    QString m_error;
    bool m_busy = false;
    int m_generation = 0; // of the read under way
    std::function<void()> m_startAgain;
    bool m_restart = false;
    DatabaseReaders::Membership m_reader{[this] { m_restart = stop(); },
                                         [this] {
                                             if (std::exchange(m_restart, false))
                                                 m_startAgain();
                                         }};
};

} // namespace zanvoro
