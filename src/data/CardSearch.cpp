#include "CardSearch.h"

#include "CardTextCopy.h"
#include "LikePattern.h"

#include <QThread>

namespace zanvoro {

struct CardSearch::Job {
    QString column;
    QString pattern;
    int columnIndex = -1;
    quint64 version = 0;
    std::atomic_bool cancelled{false};
};

CardSearch::CardSearch(CardTextCopy& copy, QObject* parent)
    : QObject(parent)
    , m_copy(copy) {
    m_pool.setMaxThreadCount(1); // one search at a time; a superseded one stops at once
}

CardSearch::~CardSearch() {
    cancel();
    m_pool.waitForDone();
}

int CardSearch::scanThreads() {
    return std::min(2, std::max(1, QThread::idealThreadCount()));
}

bool CardSearch::start(const QString& column, const QString& pattern) {
    cancel();
    const std::shared_ptr<const CardTextSnapshot> snapshot = m_copy.snapshot();
    int columnIndex = -1;
    for (int i = 0; i < CardTextTable::columns().size(); ++i)
        if (CardTextTable::columns().at(i).compare(column, Qt::CaseInsensitive) == 0)
            columnIndex = i;
    auto like = std::make_shared<const LikePattern>(pattern);
    if (!snapshot || columnIndex < 0 || !like->isUsable())
        return false;
    auto job = std::make_shared<Job>();
    job->column = column;
    job->pattern = pattern;
    job->columnIndex = columnIndex;
    job->version = m_copy.version();
    m_running = job;
    m_pool.start([this, job, snapshot, like] {
        std::optional<std::vector<qint64>> keys =
            snapshot->find(job->columnIndex, *like, job->cancelled, scanThreads());
        if (!keys)
            return;
        QMetaObject::invokeMethod(
            this, [this, job, found = std::move(*keys)]() mutable { deliver(job, std::move(found)); },
            Qt::QueuedConnection);
    });
    return true;
}

void CardSearch::cancel() {
    if (m_running)
        m_running->cancelled = true;
    m_running.reset();
}

void CardSearch::deliver(const std::shared_ptr<Job>& job, std::vector<qint64> keys) {
    if (job != m_running)
        return; // superseded
    m_running.reset();
    Result result{job->column, job->pattern, true, {}};
    if (job->version != m_copy.version()) {
        // Cards were written while it ran: the same search on the copy as it is now.
        if (start(job->column, job->pattern))
            return;
        result.answered = false;
    } else {
        result.keys = std::move(keys);
    }
    Q_EMIT finished(result);
}

} // namespace zanvoro
