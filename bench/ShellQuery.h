#pragma once

#include <QString>
#include <QStringList>

namespace zanvoro::bench {

// The engine's own command-line shell running one statement to completion, its output thrown
// away: the yardstick the program's list is measured against.
class ShellQuery {
public:
    // Raises AppError when the shell is not installed.
    explicit ShellQuery(QString databasePath);

    const QString& program() const { return m_program; }
    // The shell's version line, e.g. "3.40.1 2022-12-28 ...".
    QString version() const;
    // Runs `sqlite3 -batch <db> <sql>` with standard output discarded and gives the wall time of
    // the whole process in milliseconds. Raises AppError when the shell fails or reports an error.
    double run(const QString& sql) const;
    // The same with these options before the database (e.g. -csv) and standard output written to
    // the file: an export of the rows, timed as a whole.
    double runInto(const QString& sql, const QString& file, const QStringList& options = {}) const;

    // Runs `sqlite3 -batch <db>` with these lines on its standard input (dot commands such as
    // .import) and standard output discarded.
    double feed(const QByteArray& commands) const;

private:
    double time(const QStringList& arguments, const QString& output, const QByteArray& input = {}) const;

    QString m_program;
    QString m_databasePath;
};

} // namespace zanvoro::bench
