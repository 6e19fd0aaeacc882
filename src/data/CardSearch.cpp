/*
 * Answers a card search in one of two ways. When the text copy can serve it, its snapshot is
 * scanned on a single-thread pool; otherwise the statement's row keys are read on a connection of
 * the search's own. Each search is a shared Job that start() makes m_running; a worker's answer is
 * queued back to this object's thread, where deliver() drops it unless that job is still the one
 * running. A pinyin search made while the copy is still loading waits in m_waiting for the copy's
 * changed or readingStopped signals. stopForReplacement() and startAgain() carry the running
 * search across a file replacement.
 */
#include "CardSearch.h"

#include "CardTextCopy.h"
#include "DbConnection.h"
#include "DbError.h"
#include "LikePattern.h"
#include "PinyinPattern.h"
#include "RowKeyReader.h"
#include "StatementShape.h"
#include "TDM.h"
#include "ThreadHandOver.h"

#include <QThread>

namespace zanvoro {

// The copy's version and write count at start let deliver() tell whether cards changed while the
// search ran; cancelled is read by the worker.
struct CardSearch::Job {
    QString column;
    QString pattern;
    QString pinyin;
    quint64 version = 0;
    quint64 writes = 0;
    std::atomic_bool cancelled{false};
    // The last owner may be the pool's thread, after the interface thread has read the job.
    ~Job() { ThreadHandOver::takeOver(this); }
};

CardSearch::CardSearch(CardTextCopy& copy, DbConnection& connection, QObject* parent)
    : QObject(parent)
    , m_copy(copy)
    , m_connection(connection) {
    m_pool.setMaxThreadCount(1); // one search at a time; a superseded one stops at once
    connect(&m_copy, &CardTextCopy::changed, this, &CardSearch::startWaiting);
    connect(&m_copy, &CardTextCopy::readingStopped, this, &CardSearch::startWaiting);
}

CardSearch::CardSearch(TDM& dm, QObject* parent)
    : CardSearch(dm.cardText, dm.conn, parent) {}

CardSearch::~CardSearch() {
    cancel();
    m_pool.waitForDone();
    // Answers not yet delivered are dropped with this object.
    ThreadHandOver::takeOver(this);
}

QString CardSearch::statement(const QString& column) {
    return QStringLiteral("select * from NameCard where ") + column +
           QStringLiteral(" Like :text Order By ID");
}

int CardSearch::scanThreads() {
    // Between one and two scan threads: an ideal count of 8 gives 2, and one of 1 or less gives 1.
    return std::min(2, std::max(1, QThread::idealThreadCount()));
}

void CardSearch::start(const QString& column, const QString& pattern, const QString& pinyin) {
    // Flags the previous job so its worker stops; whatever it still sends fails deliver()'s
    // m_running test.
    cancel();
    auto job = std::make_shared<Job>();
    job->column = column;
    job->pattern = pattern;
    job->pinyin = pinyin;
    job->version = m_copy.version();
    job->writes = m_copy.writes();
    m_running = job;
    const auto answer = [this, job](Result result) {
        // Made here, on the search's thread: the interface thread only passes it on.
        Answer delivered = std::make_shared<Result>(std::move(result));
        ThreadHandOver::queue(this, [&] {
            QMetaObject::invokeMethod(
                this,
                [this, job, delivered = std::move(delivered)] {
                    ThreadHandOver::takeOver(this);
                    deliver(job, delivered);
                },
                Qt::QueuedConnection);
        });
    };

    const std::shared_ptr<const CardTextSnapshot> snapshot = m_copy.snapshot();
    int columnIndex = -1;
    // Looks up the column in the copy's table, ignoring case; -1 when the copy has no such column,
    // which rules out both the snapshot path and the pinyin path.
    for (int i = 0; i < CardTextTable::columns().size(); ++i)
        if (CardTextTable::columns().at(i).compare(column, Qt::CaseInsensitive) == 0)
            columnIndex = i;
    auto like = std::make_shared<const LikePattern>(pattern);
    std::shared_ptr<const PinyinPattern> byPinyin;
    if (!pinyin.isEmpty()) {
        byPinyin = std::make_shared<const PinyinPattern>(std::u16string_view(
            reinterpret_cast<const char16_t*>(pinyin.utf16()), static_cast<std::size_t>(pinyin.size())));
        if (!byPinyin->isUsable() || columnIndex < 0)
            byPinyin.reset();
    }
    // Only the copy can match pinyin: while it is still loading, the job is parked, and
    // startWaiting() runs it again once the copy has read.
    if (byPinyin && !snapshot && m_copy.isReading()) {
        m_waiting = job; // the engine cannot read pinyin: the copy answers once it is read
        return;
    }
    if (snapshot && columnIndex >= 0 && like->isUsable()) {
        ThreadHandOver::queue(&m_pool, [&] {
            m_pool.start([this, job, snapshot, like, byPinyin, columnIndex, answer] {
                ThreadHandOver::takeOver(&m_pool);
                std::optional<std::vector<qint64>> keys =
                    snapshot->find(columnIndex, *like, job->cancelled, scanThreads(), byPinyin.get());
                // An empty optional from find sends no answer.
                if (keys)
                    answer(Result{job->column, job->pattern, std::move(*keys), {}, true});
            });
        });
        return;
    }

    // The engine answers: the statement's own keys, read on a connection of this search's own.
    const QString keyStatement = StatementShape::parse(statement(column)).keyStatement();
    const QString filePath = m_connection.filePath();
    ThreadHandOver::queue(&m_pool, [&] {
        m_pool.start([this, job, keyStatement, filePath, answer] {
            ThreadHandOver::takeOver(&m_pool);
            Result result{job->column, job->pattern, {}, {}, false};
            try {
                DbConnection connection(filePath);
                std::optional<std::vector<qint64>> keys = RowKeyReader::read(
                    connection, keyStatement, {{QStringLiteral("text"), job->pattern}}, job->cancelled);
                // An empty optional from the reader sends no answer.
                if (!keys)
                    return;
                result.keys = std::move(*keys);
            } catch (const std::exception& error) {
                // Errors of a cancelled read are not reported.
                if (job->cancelled.load())
                    return;
                result.error = QString::fromUtf8(error.what());
            }
            answer(std::move(result));
        });
    });
}

void CardSearch::cancel() {
    if (m_running)
        m_running->cancelled = true;
    m_running.reset();
    m_waiting.reset();
}

void CardSearch::startWaiting() {
    if (m_waiting && !m_copy.isReading()) {
        // Copied first because start() calls cancel(), which resets m_waiting.
        const std::shared_ptr<Job> job = m_waiting;
        start(job->column, job->pattern, job->pinyin);
    }
}

void CardSearch::stopForReplacement() {
    // Saved before cancel() clears m_running; waiting for the pool means no worker still reads the
    // old file.
    m_stopped = m_running;
    cancel();
    m_pool.waitForDone();
}

void CardSearch::startAgain() {
    // The exchange makes a second startAgain() do nothing.
    if (const std::shared_ptr<Job> job = std::exchange(m_stopped, nullptr))
        start(job->column, job->pattern, job->pinyin);
}

void CardSearch::deliver(const std::shared_ptr<Job>& job, const Answer& answer) {
    if (job != m_running)
        return; // superseded
    m_running.reset();
    // Example: a job started at copy version 5 that finds version 6 here is run again rather than
    // delivered.
    const bool stale = job->version != m_copy.version() || job->writes != m_copy.writes();
    // Copied out before handOver(), after which the job is not read here.
    const QString column = job->column;
    const QString pattern = job->pattern;
    const QString pinyin = job->pinyin;
    ThreadHandOver::handOver(job.get()); // read here for the last time
    if (stale) {
        // Cards were written (or the copy changed) while it ran: the same search as things are now.
        start(column, pattern, pinyin);
        return;
    }
    Q_EMIT finished(answer);
}

} // namespace zanvoro
