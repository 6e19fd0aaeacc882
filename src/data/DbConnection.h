#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace zanvoro {

// One connection to the card database file. The shared connection lives on the user-interface
// thread; a worker thread makes a DbConnection of its own to the same file (QtSql allows a
// connection to be used only by the thread that made it).
//
// Opening never creates a file: a missing file is an error, so that a deleted or moved database
// is reported instead of being silently replaced by an empty one.
class DbConnection {
public:
    // Told what happens on a connection: it opened, it is about to close, and a statement or a
    // transaction run through it has ended. Used on the connection's own thread.
    class Watcher {
    public:
        virtual void opened(const QSqlDatabase& db) = 0;
        virtual void closing() = 0;
        virtual void settled() = 0;

    protected:
        ~Watcher() = default;
    };

    // Keeps what a destructive action changed, so that it can be undone (UndoRecorder).
    class UndoableWrites {
    public:
        // Runs the transaction through the connection's transaction() and keeps what it changed.
        virtual void record(const std::function<void()>& transaction) = 0;
        // What is kept can no longer be undone: the data was replaced or emptied as a whole.
        virtual void forget() = 0;

    protected:
        ~UndoableWrites() = default;
    };

    explicit DbConnection(QString filePath = {});
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    void setFilePath(const QString& filePath);
    const QString& filePath() const { return m_filePath; }

    // Opens the file and checks that the engine can read it; raises DbError with the engine's text.
    void open();
    void close();
    bool isOpen() const;
    // The database handle, opened first if the connection is closed.
    QSqlDatabase database();

    // Runs one statement and returns it positioned before its first row. Every parameter is bound
    // by its name, given with or without the colon (":Name" or "Name"); a name the statement does
    // not use binds nothing. Raises DbError with the engine's text.
    QSqlQuery run(const QString& sql, const QVariantMap& params = {});
    // Runs one statement that returns no rows; the number of rows it changed.
    int exec(const QString& sql, const QVariantMap& params = {});
    // The first column of the first row, or a null value when there is no row.
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    // A parameter's name with its colon.
    static QString paramName(const QString& name);
    // Runs work inside one transaction: all of it is stored, or, when it raises, none of it.
    void transaction(const std::function<void()>& work);
    // As transaction(), for an action that removes or replaces what the user kept (a card deleted,
    // classes deleted, cards merged or imported): where undoable writes are attached, the action
    // can be undone afterwards, until the next such action.
    void undoableTransaction(const std::function<void()>& work);
    // After the card data was emptied or replaced as a whole: no earlier action can be undone.
    void forgetUndo();
    void setUndoableWrites(UndoableWrites* undo) { m_undo = undo; }

    // One watcher at a time (nullptr: none); one set on an open connection is told it opened.
    void setWatcher(Watcher* watcher);
    // For a statement run on database() directly: tells the watcher that it has ended.
    void statementEnded();

private:
    QString m_filePath;
    QString m_name;
    Watcher* m_watcher = nullptr;
    UndoableWrites* m_undo = nullptr;
};

} // namespace zanvoro
