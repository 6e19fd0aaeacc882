#pragma once

#include <QStringList>

struct sqlite3;

namespace zanvoro {
class DbConnection;
}

namespace zanvoro::test {

// Records every statement the engine runs on one connection while it lives, to show on which
// connection (and so on which thread) a statement ran.
class StatementLog {
public:
    explicit StatementLog(DbConnection& connection);
    ~StatementLog();
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    // The statements run that hold text (without regard to case), as they were written.
    QStringList holding(const QString& text) const;

private:
    static int traced(unsigned type, void* log, void* statement, void* sql);

    sqlite3* m_db = nullptr;
    QStringList m_statements;
};

} // namespace zanvoro::test
