// export_benchmark [db-path] [--repetitions N] [--cards N]
//
// Times the export of the whole card list to a CSV file, the way the export dialog runs it (the
// main window's grid on the list of all cards, `ExportGridToFile` with the CSV writer), against
// the sqlite3 command-line shell writing the same eleven columns of the same rows with `-csv` into
// a file, one right after the other, on a database of a million generated cards (made once and
// kept in /tmp when no db-path is given). It also reports the resident memory before the export
// and the highest resident memory during it, to show that writing does not collect the rows.

#include "AppError.h"
#include "BenchDatabase.h"
#include "BenchReport.h"
#include "BenchRunner.h"
#include "CardGridColumns.h"
#include "CardListQueries.h"
#include "DBGrid.h"
#include "DBGridExport.h"
#include "DbConnection.h"
#include "ProcessMemory.h"
#include "Samples.h"
#include "ShellQuery.h"
#include "SqlDataset.h"
#include "TGridExportAsCSV.h"

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

using namespace zanvoro;
using namespace zanvoro::bench;

namespace {

constexpr double kRatioTarget = 1.5;
constexpr int kWidth = 34; // of the labels

// The shell's statement: the grid's columns in the grid's order, the list's rows in its order.
QString shellStatement() {
    QStringList fields;
    for (const DatasetModel::Column& column : CardGridColumns::columns())
        fields.append(column.field);
    return QStringLiteral("select ") + fields.join(QLatin1Char(',')) +
           QStringLiteral(" from NameCard order by ID");
}

// Processor time (user and system) of this process, and of its ended children, in milliseconds: on
// a busy machine it spreads far less than wall time.
double ownCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& v) {
        return static_cast<double>(v.tv_sec) * 1000.0 + static_cast<double>(v.tv_usec) / 1000.0;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void run(const BenchArguments& settings) {
    const QString database = BenchDatabase::chosen(settings);
    QTemporaryDir work;
    if (!work.isValid())
        throw AppError(QStringLiteral("cannot make a temporary directory"));
    const QString ours = work.filePath(QStringLiteral("ours.csv"));
    const QString theirs = work.filePath(QStringLiteral("shell.csv"));

    const ShellQuery shell(database);
    DbConnection connection(database);
    SqlDataset list(connection);
    CardListQueries::showAll(list);
    DBGrid grid;
    grid.bind(&list, CardGridColumns::columns());
    grid.resize(1000, 600);

    std::printf("export_benchmark: %s, %d cards listed, %d repetitions\n", qPrintable(database),
                list.recordCount(), settings.repetitions);
    Samples oursTimes, shellTimes, oursCpu, shellCpu;
    const double residentBefore = ProcessMemory::residentMb();
    double peakDuring = 0.0;
    for (int i = 0; i < settings.repetitions; ++i) {
        const double cpuBefore = ownCpuMs();
        const auto start = Samples::Clock::now();
        ExportGridToFile(GridExportClassOf<TGridExportAsCSV>, grid, ours);
        oursTimes.add(Samples::millisecondsSince(start));
        oursCpu.add(ownCpuMs() - cpuBefore);
        peakDuring = ProcessMemory::peakResidentMb();
        const double childrenBefore = childrenCpuMs();
        shellTimes.add(shell.runInto(shellStatement(), theirs, {QStringLiteral("-csv")}));
        shellCpu.add(childrenCpuMs() - childrenBefore);
    }

    std::printf(" wall time:\n");
    BenchReport::median("ours (grid -> CSV file)", oursTimes, kWidth, 8);
    BenchReport::median("sqlite3 -csv (same columns)", shellTimes, kWidth, 8);
    std::printf(" processor time (user + system):\n");
    BenchReport::median("ours (grid -> CSV file)", oursCpu, kWidth, 8);
    BenchReport::median("sqlite3 -csv (same columns)", shellCpu, kWidth, 8);
    for (const auto& [label, ratio] : {std::pair{"wall", oursTimes.median() / shellTimes.median()},
                                       std::pair{"processor", oursCpu.median() / shellCpu.median()}})
        std::printf("  ratio ours/shell, %s time: %.2f (target <= %.1f): %s\n", label, ratio, kRatioTarget,
                    ratio <= kRatioTarget ? "met" : "NOT met");
    std::printf("  files: ours %.1f MB, shell %.1f MB\n", QFileInfo(ours).size() / 1048576.0,
                QFileInfo(theirs).size() / 1048576.0);
    std::printf(
        "  memory: resident before the first export %.1f MB, highest resident during the exports %.1f MB\n",
        residentBefore, peakDuring);
}

} // namespace

int main(int argc, char** argv) {
    const BenchRunner runner(argc, argv, BenchRunner::Application::Widgets);
    BenchArguments settings;
    settings.cards = 1000000;
    if (!runner.parse(settings, "[db-path] [--repetitions N] [--cards N]"))
        return 2;
    return runner.run([&] { run(settings); });
}
