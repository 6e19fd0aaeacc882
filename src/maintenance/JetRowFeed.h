#pragma once

#include "JetColumn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

class QThread;

namespace zanvoro {

// Reads the rows of some tables of a Jet file on a thread of its own and hands them over in
// batches, so that the caller works on one batch while the next is read. The tables are read one
// after the other, in the order given. Destroying the feed stops the reading.
class JetRowFeed {
public:
    struct Batch {
        int table = 0; // index into the tables given
        QList<QVariantList> rows;
    };

    JetRowFeed(const QString& file, const QString& password, std::chrono::milliseconds timeLimit,
               const QStringList& tables);
    ~JetRowFeed();
    JetRowFeed(const JetRowFeed&) = delete;
    JetRowFeed& operator=(const JetRowFeed&) = delete;

    // Waits for the next batch, which replaces the one given; false when every table has been
    // read. Raises the reader's error (JetError) where it stopped.
    bool next(Batch& batch);

private:
    void read(const QString& file, const QString& password, std::chrono::milliseconds timeLimit,
              const QStringList& tables);
    void hand(Batch& batch);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_ready;
    std::vector<QList<QVariantList>> m_spent;
    bool m_done = false;
    bool m_stopped = false;
    std::exception_ptr m_error;
    QThread* m_thread = nullptr;
};

} // namespace zanvoro
