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
// Make it with new on the interface thread and start() it: it loads its engines at once, which
// takes a second or two, so a worker started before the user chooses the pictures has them ready
// when read() hands the pictures over. finish() ends it, also while it loads or waits for its
// pictures: the picture being read is given up, none after it is read, and the worker deletes
// itself once its thread has ended, so the interface never waits for a reading to stop. Workers
// still running when the application object is destroyed are stopped and waited for.
class CardScanWorker : public QThread {
    Q_OBJECT
public:
    static constexpr int kReadAhead = 2;

    CardScanWorker();
    ~CardScanWorker() override;

    // Whether any worker is still there: loading, reading, or ending and not yet deleted.
    static bool anyLeft();
    // Whether a worker has its engines loaded and waits for its pictures.
    static bool anyWaitingForPictures();

    // Hands over the pictures to read, once; interface thread.
    void read(QStringList files);
    // The pictures handed over; interface thread.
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
    // Waits for the pictures; false when the reading is to stop first.
    bool waitForPictures();
    // Keeps a result for the interface thread; false when the reading is to stop.
    bool keep(CardScanResult result);
    // Emits ready(), a hand-over to the interface thread.
    void announce();
    bool stopping() const { return m_stop.load(std::memory_order_relaxed); }

    std::atomic<bool> m_stop{false};
    bool m_finishing = false; // interface thread only

    mutable std::mutex m_mutex;      // guards what follows
    std::condition_variable m_taken; // a result taken, the pictures handed over, or the end
    QStringList m_files;             // written once, by read(), on the interface thread
    bool m_given = false;            // read() was called
    bool m_waiting = false;          // the engines are loaded and the pictures not yet there
    std::deque<CardScanResult> m_results;
    bool m_ended = false;
    QString m_failure;
};

} // namespace zanvoro
