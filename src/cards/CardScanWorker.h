#pragma once

#include "CardPictureReader.h"

#include <QStringList>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace zanvoro {

// Reads the pictures of business cards one after another, in the order given, on a thread of its
// own with one CardPictureReader, and keeps each result until the interface thread takes it. It
// reads at most kReadAhead pictures ahead of those taken, so the cards waiting for the user to check
// them hold little memory.
//
// Make it with new on the interface thread and start() it. finish() ends it: the picture being read
// is given up, none after it is read, and the worker deletes itself once its thread has ended, so
// the interface never waits for a reading to stop. Workers still running when the application
// object is destroyed are stopped and waited for.
class CardScanWorker : public QThread {
    Q_OBJECT
public:
    static constexpr int kReadAhead = 2;

    explicit CardScanWorker(QStringList files);
    ~CardScanWorker() override;

    // Whether any worker is still there: reading, or ending and not yet deleted.
    static bool anyLeft();

    const QStringList& files() const { return m_files; }
    // The next result, in the order of the files; nothing while it is still being read.
    std::optional<CardScanResult> take();
    // Whether the next result is still being read: nothing to take, and more to come.
    bool isReading() const;
    // Whether nothing more will come: every result taken, or the reading ended early.
    bool atEnd() const;
    // Why the reading ended early, in the interface's words; empty if it did not.
    QString failure() const;
    // Ends the reading and lets the worker delete itself; the worker must not be used afterwards.
    void finish();

Q_SIGNALS:
    // A result is there to take, or the reading has ended. Emitted on the worker's thread.
    void ready();

protected:
    void run() override;

private:
    // Keeps a result for the interface thread; false when the reading is to stop.
    bool keep(CardScanResult result);
    // Emits ready(), a hand-over to the interface thread.
    void announce();
    bool stopping() const { return m_stop.load(std::memory_order_relaxed); }

    const QStringList m_files;
    std::atomic<bool> m_stop{false};
    bool m_finishing = false; // interface thread only

    mutable std::mutex m_mutex; // guards what follows
    std::condition_variable m_taken;
    std::deque<CardScanResult> m_results;
    bool m_ended = false;
    QString m_failure;
};

} // namespace zanvoro
