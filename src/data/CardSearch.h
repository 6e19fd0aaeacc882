#pragma once

#include "DatabaseReaders.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <vector>

namespace zanvoro {

class CardTextCopy;
class DbConnection;
class TDM;

// Runs the quick search off the interface thread: on the in-memory copy of the cards where it
// can answer, otherwise by the engine on a connection of its own. Each start supersedes the
// search before it (which is told to stop and whose answer is never delivered), so typing is
// never held up and the last text typed is the one answered. The answer comes back on the
// interface thread as plain keys, handed over without a copy; a search during which cards were written is run
// again, and so is one that was under way while the database file was replaced.
class CardSearch : public QObject {
    Q_OBJECT
public:
    struct Result {
        QString column;
        QString pattern;
        std::vector<qint64> keys; // the statement's row keys, in its order (card number order)
        // The engine's refusal (a pattern it cannot take); the keys are then empty.
        QString error;
        bool fromCopy = false; // answered by the copy, otherwise by the engine
    };
    // An answer as delivered: shared, not copied, so that the list can take its keys (moving them
    // out) and a long answer costs the interface thread no copy.
    using Answer = std::shared_ptr<Result>;

    CardSearch(CardTextCopy& copy, DbConnection& connection, QObject* parent = nullptr);
    // Searches the cards of the data module: its copy, or its database.
    explicit CardSearch(TDM& dm, QObject* parent = nullptr);
    ~CardSearch() override;

    // The card list's statement for a quick search in column, its parameter :text the pattern.
    static QString statement(const QString& column);

    // Starts finding the cards whose column is LIKE pattern: the row keys of statement(column).
    // The copy answers when it is read, holds the column and can judge the pattern; otherwise
    // the engine answers, reading the file of connection on a connection of its own.
    // With pinyin typed (PinyinPattern takes it), the cards whose column matches either, in
    // number order; that needs the copy, so a search started while it is being read waits for it,
    // and where no copy can be made the engine answers the pattern alone.
    void start(const QString& column, const QString& pattern, const QString& pinyin = {});
    // Forgets the search under way, if any: nothing will be delivered for it.
    void cancel();
    bool isBusy() const { return m_running != nullptr; }

    // Threads one search uses: the scan is shared out among them.
    static int scanThreads();

Q_SIGNALS:
    void finished(const zanvoro::CardSearch::Answer& answer);

private:
    struct Job;
    void deliver(const std::shared_ptr<Job>& job, const Answer& answer);
    void stopForReplacement();
    void startAgain();
    void startWaiting();

    CardTextCopy& m_copy;
    DbConnection& m_connection;
    QThreadPool m_pool;
    std::shared_ptr<Job> m_running;
    std::shared_ptr<Job> m_stopped; // run again once the file is replaced
    std::shared_ptr<Job> m_waiting; // started once the copy is read
    DatabaseReaders::Membership m_reader{[this] { stopForReplacement(); }, [this] { startAgain(); }};
};

} // namespace zanvoro

Q_DECLARE_METATYPE(zanvoro::CardSearch::Answer)
