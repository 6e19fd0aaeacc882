/*
 * Times mdbtools' mdb-export over each table in turn, one process per table, so process start-up
 * is part of the figure.
 */
#include "MdbExport.h"

#include "AppError.h"
#include "Samples.h"

#include <QProcess>

namespace zanvoro::bench {

double MdbExport::milliseconds(const QString& file, const QStringList& tables) {
    const auto start = Samples::Clock::now();
    for (const QString& table : tables) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral("mdb-export"), {file, table});
        // Waits without a limit. A crash or a non-zero exit raises AppError carrying the tool's
        // error output.
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            throw AppError(QStringLiteral("mdb-export failed: ") +
                           QString::fromLocal8Bit(process.readAllStandardError()));
    }
    return Samples::millisecondsSince(start);
}

} // namespace zanvoro::bench
