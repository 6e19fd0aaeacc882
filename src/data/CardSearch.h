#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <vector>

namespace zanvoro {

class CardTextCopy;

// Runs the quick search on the in-memory copy of the cards, off the interface thread. Each start
// supersedes the search before it (which is told to stop and whose answer is never delivered), so
// typing is never held up and the last text typed is the one answered. The answer comes back on
// the interface thread as plain keys; a search whose copy changed while it ran is run again on the
// changed copy.
class CardSearch : public QObject {
    Q_OBJECT
public:
    struct Result {
        QString column;
        QString pattern;
        // False when the copy could no longer answer (it is being read anew): ask the engine.
        bool answered = false;
        std::vector<qint64> keys; // in card number order
    };

    explicit CardSearch(CardTextCopy& copy, QObject* parent = nullptr);
    ~CardSearch() override;

    // Starts finding the cards whose column is LIKE pattern. False when the copy cannot answer
    // (not read yet, a column it does not hold, a pattern only the engine can judge): the caller
    // asks the engine, and nothing will be delivered.
    bool start(const QString& column, const QString& pattern);
    // Forgets the search under way, if any: nothing will be delivered for it.
    void cancel();
    bool isBusy() const { return m_running != nullptr; }

    // Threads one search uses: the scan is shared out among them.
    static int scanThreads();

Q_SIGNALS:
    void finished(const zanvoro::CardSearch::Result& result);

private:
    struct Job;
    void deliver(const std::shared_ptr<Job>& job, std::vector<qint64> keys);

    CardTextCopy& m_copy;
    QThreadPool m_pool;
    std::shared_ptr<Job> m_running;
};

} // namespace zanvoro

Q_DECLARE_METATYPE(zanvoro::CardSearch::Result)
