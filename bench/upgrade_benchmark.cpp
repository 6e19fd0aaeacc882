// upgrade_benchmark [v1-file] [--repetitions N] [--cards N]
//
// Times the import of a V1.0 card database (N cards and N notes, 100,000 by default, made once by
// OldDatabaseGenerator and kept in /tmp when no v1-file is given) into a new card database, as the
// upgrade dialog runs it, against mdbtools' `mdb-export` of the same two tables (Card, then
// Note_Card, the output thrown away), measured one right after the other. Both read the file
// through the same library; the import also checks every value and writes every row. A third line
// gives the reading alone (JetReader, rows dropped), the import's share of reading.

#include "AppError.h"
#include "BenchReport.h"
#include "BenchRunner.h"
#include "JetReader.h"
#include "OldDatabaseGenerator.h"
#include "Samples.h"
#include "TDM.h"
#include "TimedLines.h"
#include "V1Upgrade.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

using namespace zanvoro;
using namespace zanvoro::bench;

namespace {

constexpr double kRatioTarget = 2.0;
constexpr int kWidth = 34; // of the labels

// Both tables exported by mdb-export, one after the other, output to /dev/null; start to exit.
double exportBoth(const QString& file) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    const auto start = Samples::Clock::now();
    process.start(QStringLiteral("sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("mdb-export \"$1\" Card && mdb-export \"$1\" Note_Card"),
                   QStringLiteral("sh"), file});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw AppError(QStringLiteral("mdb-export failed: ") +
                       QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    return Samples::millisecondsSince(start);
}

// One import into a new card database (made before the clock starts).
double importOnce(const QString& file, int expected) {
    QTemporaryDir folder;
    TDM dm(folder.path());
    dm.DataModuleCreate();
    const auto start = Samples::Clock::now();
    const V1Upgrade::Result result = V1Upgrade(dm.conn, std::chrono::minutes(10)).run(file);
    const double ms = Samples::millisecondsSince(start);
    if (result.cards != expected || result.notes != expected)
        throw AppError(QStringLiteral("imported %1 cards and %2 notes, expected %3 of each")
                           .arg(result.cards)
                           .arg(result.notes)
                           .arg(expected));
    return ms;
}

// Both tables read through the reader with nothing done with the rows: the import's share of reading.
double readOnly(const QString& file) {
    const auto start = Samples::Clock::now();
    JetReader reader(file, V1Upgrade::password(), std::chrono::minutes(10));
    qint64 rows = 0;
    for (const char* table : {"Card", "Note_Card"})
        reader.readRows(QString::fromLatin1(table),
                        [&rows](const JetTable&, const QVariantList&) { ++rows; });
    return Samples::millisecondsSince(start);
}

} // namespace

int main(int argc, char** argv) {
    const BenchRunner runner(argc, argv);
    BenchArguments settings;
    settings.cards = 100000;
    if (!runner.parse(settings, "[v1-file] [--repetitions N] [--cards N]"))
        return 2;
    return runner.run([&] {
        JetReader::setHelperProgram(QStringLiteral(ZANVORO_JET_HELPER));
        OldDatabaseGenerator::Options old;
        old.cards = settings.cards;
        old.notes = settings.cards;
        const QString file = settings.path.isEmpty() ? OldDatabaseGenerator::ensure(old) : settings.path;
        std::printf("upgrade benchmark: %s, %.1f MB, %d cards with %d notes, %d repetitions,"
                    " ms: median min max, then every run\n",
                    qPrintable(file), QFileInfo(file).size() / 1e6, settings.cards, settings.cards,
                    settings.repetitions);
        TimedLines lines;
        lines.add("import (V1Upgrade::run)", [&] { return importOnce(file, settings.cards); });
        lines.add("mdb-export Card && Note_Card", [&] { return exportBoth(file); });
        lines.add("reading alone (JetReader)", [&] { return readOnly(file); });
        lines.measure(settings.repetitions);
        BenchReport::runsHeading(kWidth);
        lines.print(kWidth);
        BenchReport::runs("processor time, import", lines[0].processor, kWidth);
        BenchReport::runs("processor time, mdb-export", lines[1].processor, kWidth);
        std::printf("  import / mdb-export: %.2f (target at most %.1f); processor time: %.2f\n",
                    lines[0].times.median() / lines[1].times.median(), kRatioTarget,
                    lines[0].processor.median() / lines[1].processor.median());
    });
}
