#pragma once

#include "ImportProblem.h"
#include "PlannedCards.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace zanvoro {

// A few hundred cards of one file as read and made cards (VCardByteReader, VCardToCard), with the
// problems found on the way, in file order. Cards without a name are left out (a problem each).
struct VCardBatch {
    QString file;           // the file's name
    bool fileStart = false; // the first batch of a file that could be opened
    PlannedCards cards;     // in one file of the batch's own (index 0), not matched
    QList<ImportProblem> problems;
    qint64 bytesRead = 0; // of all the files, when the batch was made
};

// Reads the files one after the other on a thread of its own, while the caller takes the batches
// in order (and matches their cards), so that reading and matching go on side by side. A file that
// cannot be opened or is no vCard file ends with a problem that refuses it, and the next file is
// read. Destroying it stops the thread at the next card and waits for it.
class VCardBatchReader {
public:
    // Once `cancel` (if given) is true the reading ends at the next card.
    VCardBatchReader(const QStringList& paths, const std::atomic_bool* cancel);
    ~VCardBatchReader();
    VCardBatchReader(const VCardBatchReader&) = delete;
    VCardBatchReader& operator=(const VCardBatchReader&) = delete;

    // The bytes of all the files.
    qint64 bytes() const { return m_bytes; }
    // The next batch; false when every file was read or the reading was cancelled. Raises what the
    // reading raised other than a file's VCardError.
    bool next(VCardBatch& batch);

private:
    void run();
    void readFile(const QString& path, qint64 bytesBefore);
    bool stopped() const;
    void hand(VCardBatch& batch);

    QStringList m_paths;
    const std::atomic_bool* m_cancel;
    qint64 m_bytes = 0;
    std::atomic_bool m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_handed;
    std::deque<VCardBatch> m_batches; // under m_mutex
    bool m_finished = false;          // under m_mutex
    std::exception_ptr m_failure;     // under m_mutex
    std::thread m_thread;
};

} // namespace zanvoro
