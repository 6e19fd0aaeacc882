/*
 * Runs the sqlite3 shell found on PATH against one database and times each run in milliseconds.
 * run(), runInto() and feed() differ only in their arguments, where the output goes and what goes
 * to the shell's input; all three go through time().
 */
#include "ShellQuery.h"

#include "AppError.h"
#include "Samples.h"

#include <QProcess>
#include <QStandardPaths>

namespace zanvoro::bench {

ShellQuery::ShellQuery(QString databasePath)
    : m_program(QStandardPaths::findExecutable(QStringLiteral("sqlite3")))
    , m_databasePath(std::move(databasePath)) {
    if (m_program.isEmpty())
        throw AppError(QStringLiteral("The sqlite3 command-line shell is not installed"));
}

QString ShellQuery::version() const {
    QProcess process;
    process.start(m_program, {QStringLiteral("-version")});
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

double ShellQuery::run(const QString& sql) const {
    return time({QStringLiteral("-batch"), m_databasePath, sql}, QProcess::nullDevice());
}

// Extra options go before the database path, and the file is truncated first.
double ShellQuery::runInto(const QString& sql, const QString& file, const QStringList& options) const {
    return time(QStringList{QStringLiteral("-batch")} + options + QStringList{m_databasePath, sql}, file);
}

double ShellQuery::feed(const QByteArray& commands) const {
    return time({QStringLiteral("-batch"), m_databasePath}, QProcess::nullDevice(), commands);
}

double ShellQuery::time(const QStringList& arguments, const QString& output, const QByteArray& input) const {
    QProcess process;
    process.setStandardOutputFile(output, QIODevice::Truncate);
    // The clock starts before the process does, so shell start-up is included in the time.
    const auto start = Samples::Clock::now();
    process.start(m_program, arguments);
    process.write(input);
    // Closing the write channel gives the shell end of input after the commands written, which
    // feed() depends on.
    process.closeWriteChannel();
    if (!process.waitForFinished(-1))
        throw AppError(QStringLiteral("sqlite3 did not run: ") + process.errorString());
    // Elapsed time is taken before standard error is read, so reading it is not counted.
    const double elapsed = Samples::millisecondsSince(start);
    const QString errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    // Any text on standard error counts as a failure, even with exit code 0.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !errors.isEmpty())
        throw AppError(
            QStringLiteral("sqlite3 failed (exit code %1): %2").arg(process.exitCode()).arg(errors));
    return elapsed;
}

} // namespace zanvoro::bench
