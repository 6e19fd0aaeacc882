#include "JetRowFeed.h"

#include "JetReader.h"

#include <QThread>

namespace zanvoro {
namespace {

constexpr qsizetype kBatchRows = 256;
constexpr std::size_t kBatchesAhead = 32;

// Ends the reading when the caller has gone.
struct Stopped {};

} // namespace

JetRowFeed::JetRowFeed(const QString& file, const QString& password, std::chrono::milliseconds timeLimit,
                       const QStringList& tables) {
    m_thread = QThread::create(
        [this, file, password, timeLimit, tables] { read(file, password, timeLimit, tables); });
    m_thread->start();
}

JetRowFeed::~JetRowFeed() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
    m_thread->wait();
    delete m_thread;
}

void JetRowFeed::read(const QString& file, const QString& password, std::chrono::milliseconds timeLimit,
                      const QStringList& tables) {
    try {
        JetReader reader(file, password, timeLimit);
        for (qsizetype i = 0; i < tables.size(); ++i) {
            Batch batch{static_cast<int>(i), {}};
            batch.rows.reserve(kBatchRows);
            reader.readRows(tables.at(i), [&](const JetTable&, const QVariantList& row) {
                batch.rows.append(row);
                if (batch.rows.size() == kBatchRows)
                    hand(batch);
            });
            if (!batch.rows.isEmpty())
                hand(batch);
        }
    } catch (const Stopped&) {
        return;
    } catch (...) {
        const std::lock_guard lock(m_mutex);
        m_error = std::current_exception();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
}

void JetRowFeed::hand(Batch& batch) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopped || m_ready.size() < kBatchesAhead; });
    if (m_stopped)
        throw Stopped();
    m_ready.push_back(Batch{batch.table, std::move(batch.rows)});
    std::vector<QList<QVariantList>> spent;
    spent.swap(m_spent);
    lock.unlock();
    m_changed.notify_all();
    spent.clear();
    batch.rows = {};
    batch.rows.reserve(kBatchRows);
}

bool JetRowFeed::next(Batch& batch) {
    std::unique_lock lock(m_mutex);
    // The rows handed over before are freed on the reading thread.
    if (!batch.rows.isEmpty())
        m_spent.push_back(std::move(batch.rows));
    m_changed.wait(lock, [this] { return !m_ready.empty() || m_done; });
    if (!m_ready.empty()) {
        batch = std::move(m_ready.front());
        m_ready.pop_front();
        lock.unlock();
        m_changed.notify_all();
        return true;
    }
    if (m_error)
        std::rethrow_exception(m_error);
    return false;
}

} // namespace zanvoro
