/*
 * Measures a list's memory in a second run of this executable. measure() starts that child with
 * childFlag(), the database and the statement. In the child, runChild() prints the before, after
 * and peak resident sizes on one line for measure() to parse.
 */
#include "MemoryProbe.h"

#include "CardListProbe.h"
#include "DbConnection.h"
#include "ProcessMemory.h"
#include "SqlDataset.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

namespace zanvoro::bench {

std::optional<MemoryProbe::Result> MemoryProbe::measure(const QString& database, const QString& sql) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childFlag()), database, sql});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    // runChild() prints three numbers separated by single spaces, so any other count of fields is
    // taken as a failure.
    const QList<QByteArray> numbers = child.readAllStandardOutput().trimmed().split(' ');
    if (numbers.size() != 3)
        return std::nullopt;
    return Result{numbers[0].toDouble(), numbers[1].toDouble(), numbers[2].toDouble()};
}

int MemoryProbe::runChild(const QString& database, const QString& sql) {
    // Taken before the connection opens, so beforeMb leaves out everything the database brings in.
    const double before = ProcessMemory::residentMb();
    DbConnection connection(database);
    connection.open();
    CardListProbe probe(connection);
    const auto dataset = probe.openUntimed(sql);
    const int rows = dataset->recordCount();
    for (int row : {CardListProbe::kScreenRows, 2 * CardListProbe::kScreenRows, rows / 2,
                    rows - CardListProbe::kScreenRows})
        probe.timeScreen(*dataset, row);
    std::printf("%.1f %.1f %.1f\n", before, ProcessMemory::residentMb(), ProcessMemory::peakResidentMb());
    return 0;
}

} // namespace zanvoro::bench
