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
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    const auto start = Samples::Clock::now();
    process.start(m_program, {QStringLiteral("-batch"), m_databasePath, sql});
    if (!process.waitForFinished(-1))
        throw AppError(QStringLiteral("sqlite3 did not run: ") + process.errorString());
    const double elapsed = Samples::millisecondsSince(start);
    const QString errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !errors.isEmpty())
        throw AppError(
            QStringLiteral("sqlite3 failed (exit code %1): %2").arg(process.exitCode()).arg(errors));
    return elapsed;
}

} // namespace zanvoro::bench
