/*
 * Hooks the engine's statement tracing on the connection's raw handle, so the text of every
 * statement run while the log lives is appended to m_statements; holding filters that list.
 */
#include "StatementLog.h"

#include "DbConnection.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace zanvoro::test {

StatementLog::StatementLog(DbConnection& connection)
    : m_db(*static_cast<sqlite3**>(connection.database().driver()->handle().data())) {
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementLog::traced, this);
}

StatementLog::~StatementLog() {
    // Unregistering here keeps the engine from calling traced on a log that no longer exists.
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

int StatementLog::traced(unsigned type, void* log, void* statement, void*) {
    if (type == SQLITE_TRACE_STMT)
        static_cast<StatementLog*>(log)->m_statements.append(
            QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))));
    return 0;
}

QStringList StatementLog::holding(const QString& text) const {
    return m_statements.filter(text, Qt::CaseInsensitive);
}

} // namespace zanvoro::test
