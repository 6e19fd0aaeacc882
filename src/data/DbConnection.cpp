/*
 * Wraps one named QtSql SQLite connection to a database file and opens it lazily. database() opens
 * the file on first use, and run(), exec(), scalar() and transaction() all go through it. Each
 * object registers under a connection name of its own until it is destroyed. An attached Watcher
 * hears each open and each close, and hears when run() or transaction() succeeds.
 * undoableTransaction() hands its work to the attached UndoableWrites when there is one.
 */
#include "DbConnection.h"

#include "DbError.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace zanvoro {
namespace {

// The counter is atomic because connections are made on more than one thread, so each object gets
// a name no earlier one used: zanvoro-0, zanvoro-1 and so on.
QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("zanvoro-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Opening in read-write mode through a URI refuses to create a missing file.
QString readWriteUri(const QString& filePath) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

DbConnection::DbConnection(QString filePath)
    : m_filePath(std::move(filePath))
    , m_name(nextConnectionName()) {}

DbConnection::~DbConnection() {
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void DbConnection::setFilePath(const QString& filePath) {
    close();
    m_filePath = filePath;
}

void DbConnection::open() {
    // A reopen after close() reuses the registration from an earlier open() instead of adding the
    // name again.
    QSqlDatabase db = QSqlDatabase::contains(m_name)
                          ? QSqlDatabase::database(m_name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    if (db.isOpen())
        return;
    db.setDatabaseName(readWriteUri(m_filePath));
    // QSQLITE_OPEN_URI makes the driver honour mode=rw, and the busy timeout lets a statement wait
    // up to 5000 ms for another connection's lock on the file.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const DbError error = DbError::fromSql(db.lastError());
        db.close();
        throw error;
    }
    // The engine reads the file only when asked; ask now, so that a file that is not a database
    // fails here with the engine's message.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))) {
        const DbError error = DbError::fromSql(probe.lastError());
        // The probe is released before the close so that no statement remains on the connection,
        // and isOpen() stays false, so the next call tries again.
        probe = QSqlQuery();
        db.close();
        throw error;
    }
    probe = QSqlQuery();
    if (m_watcher)
        m_watcher->opened(db);
}

void DbConnection::close() {
    if (!isOpen())
        return;
    // The watcher is told while the connection is still open.
    if (m_watcher)
        m_watcher->closing();
    QSqlDatabase::database(m_name, false).close();
}

void DbConnection::setWatcher(Watcher* watcher) {
    // The old watcher hears closing and the new one hears opened, so each sees matched calls.
    if (m_watcher && isOpen())
        m_watcher->closing();
    m_watcher = watcher;
    if (m_watcher && isOpen())
        m_watcher->opened(QSqlDatabase::database(m_name, false));
}

void DbConnection::statementEnded() {
    if (m_watcher)
        m_watcher->settled();
}

bool DbConnection::isOpen() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase DbConnection::database() {
    open();
    return QSqlDatabase::database(m_name, false);
}

QSqlQuery DbConnection::run(const QString& sql, const QVariantMap& params) {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError::fromSql(query.lastError());
    // Each key gets its colon, so {"id": 3} binds :id to 3.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bindValue(paramName(it.key()), it.value());
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
    // Only a statement that ran tells the watcher; one that raised does not.
    statementEnded();
    return query;
}

int DbConnection::exec(const QString& sql, const QVariantMap& params) {
    return run(sql, params).numRowsAffected();
}

QVariant DbConnection::scalar(const QString& sql, const QVariantMap& params) {
    QSqlQuery query = run(sql, params);
    // An empty result gives an invalid QVariant.
    return query.next() ? query.value(0) : QVariant();
}

QString DbConnection::paramName(const QString& name) {
    return name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
}

void DbConnection::transaction(const std::function<void()>& work) {
    QSqlDatabase db = database();
    if (!db.transaction())
        throw DbError::fromSql(db.lastError());
    try {
        work();
    } catch (...) {
        // Any exception from work rolls back and is raised again unchanged.
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        // The commit's error is taken first, because the rollback would replace lastError().
        const DbError error = DbError::fromSql(db.lastError());
        db.rollback();
        throw error;
    }
    statementEnded();
}

void DbConnection::undoableTransaction(const std::function<void()>& work) {
    // With undoable writes attached, the work goes to record() and is not run here.
    if (m_undo)
        m_undo->record(work);
    else
        transaction(work);
}

void DbConnection::forgetUndo() {
    if (m_undo)
        m_undo->forget();
}

} // namespace zanvoro
