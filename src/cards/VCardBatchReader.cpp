/*
 * Reads vCard files in order on a worker thread and queues the results as batches for the caller,
 * whose next() blocks until a batch or the end is there. A batch is handed every 512 cards and at
 * the end of each file. The queue, the end flag and a stored exception share one mutex, while a
 * stop flag and the caller's cancel flag are polled between cards.
 */
#include "VCardBatchReader.h"

#include "Utf8Text.h"
#include "VCardByteReader.h"
#include "VCardError.h"
#include "VCardToCard.h"

#include <QFile>
#include <QFileInfo>

namespace zanvoro {
namespace {

constexpr qsizetype kCardsInABatch = 512;

} // namespace

VCardBatchReader::VCardBatchReader(const QStringList& paths, const std::atomic_bool* cancel)
    : m_paths(paths)
    , m_cancel(cancel) {
    for (const QString& path : m_paths)
        m_bytes += QFileInfo(path).size();
    // Started last, once the paths and the byte total are set, as the thread reads them at once.
    m_thread = std::thread([this] { run(); });
}

VCardBatchReader::~VCardBatchReader() {
    // Set before join, so the worker ends at its next check between cards instead of reading every
    // file.
    m_stop = true;
    m_thread.join();
}

bool VCardBatchReader::stopped() const {
    return m_stop.load(std::memory_order_relaxed) || (m_cancel && m_cancel->load(std::memory_order_relaxed));
}

bool VCardBatchReader::next(VCardBatch& batch) {
    std::unique_lock lock(m_mutex);
    // Queued batches come out before the end is reported, so a failure is raised only after every
    // batch handed before it.
    m_handed.wait(lock, [this] { return !m_batches.empty() || m_finished; });
    if (!m_batches.empty()) {
        batch = std::move(m_batches.front());
        m_batches.pop_front();
        return true;
    }
    if (m_failure)
        std::rethrow_exception(m_failure);
    return false;
}

void VCardBatchReader::hand(VCardBatch& batch) {
    // Reserved as large as the batch being handed, so refilling it does not grow it step by step.
    VCardBatch next;
    next.file = batch.file;
    next.cards.reserve(batch.cards.size(), batch.cards.byteSize());
    {
        const std::lock_guard lock(m_mutex);
        m_batches.push_back(std::move(batch));
    }
    m_handed.notify_one();
    batch = std::move(next);
}

void VCardBatchReader::run() {
    try {
        qint64 bytesBefore = 0;
        for (const QString& path : m_paths) {
            if (stopped())
                break;
            readFile(path, bytesBefore);
            bytesBefore += QFileInfo(path).size();
        }
    } catch (...) {
        // Any exception other than a file's VCardError ends all the files; m_finished is still set
        // below, so next() never waits forever.
        const std::lock_guard lock(m_mutex);
        m_failure = std::current_exception();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_handed.notify_one();
}

void VCardBatchReader::readFile(const QString& path, qint64 bytesBefore) {
    VCardBatch batch;
    batch.file = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        batch.problems.append(
            {batch.file, 0, QStringLiteral("无法打开文件：%1！").arg(file.errorString()), true});
        batch.bytesRead = bytesBefore + QFileInfo(path).size();
        hand(batch);
        return;
    }
    batch.fileStart = true;
    batch.cards.addFile(batch.file);
    try {
        VCardByteReader reader(file, batch.file, [this] { return stopped(); });
        VCardBytes vcard;
        ImportedCardBytes card;
        while (reader.next(vcard)) {
            // A stop drops the batch under way: it is never handed.
            if (stopped())
                return;
            VCardToCard::convert(vcard, card);
            for (const QString& problem : card.problems)
                batch.problems.append({batch.file, card.line, problem, false});
            // A card whose first field is blank is left out, though its problems were already kept
            // above.
            if (Utf8Text::isBlank(QByteArrayView(card.fields[0].data(), qsizetype(card.fields[0].size()))))
                continue;
            batch.cards.append(card, 0);
            if (batch.cards.size() == kCardsInABatch) {
                batch.bytesRead = bytesBefore + file.pos();
                hand(batch);
                batch.cards.addFile(batch.file);
            }
        }
    } catch (const VCardError& error) {
        batch.problems.append({batch.file, error.line(), error.reason(), true});
    }
    batch.bytesRead = bytesBefore + file.size();
    hand(batch);
}

} // namespace zanvoro
