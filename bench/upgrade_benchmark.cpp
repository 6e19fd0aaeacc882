// upgrade_benchmark [v1-file] [--repetitions N] [--cards N]
//
// Times the import of a V1.0 card database (N cards and N notes, 100,000 by default, made once by
// OldDatabaseGenerator and kept in /tmp when no v1-file is given) into a new card database, as the
// upgrade dialog runs it, against mdbtools' `mdb-export` of the same two tables (Card, then
// Note_Card, the output thrown away), measured one right after the other. Both read the file
// through the same library; the import also checks every value and writes every row. A third line
// gives the reading alone (JetReader, rows dropped), the import's share of reading.

#include "AppError.h"
#include "BenchArguments.h"
#include "JetReader.h"
#include "OldDatabaseGenerator.h"
#include "ProcessorTime.h"
#include "Samples.h"
#include "TDM.h"
#include "V1Upgrade.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace zanvoro;
using namespace zanvoro::bench;

namespace {

constexpr double kRatioTarget = 2.0;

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

void printLine(const char* label, const Samples& samples) {
    std::printf("  %-34s %7.0f %7.0f %7.0f  ", label, samples.median(), samples.minimum(), samples.maximum());
    for (double value : samples.values())
        std::printf(" %.0f", value);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    BenchArguments settings;
    settings.cards = 100000;
    if (!settings.parse(app.arguments().mid(1))) {
        std::fputs("usage: upgrade_benchmark [v1-file] [--repetitions N] [--cards N]\n", stderr);
        return 2;
    }
    try {
        JetReader::setHelperProgram(QStringLiteral(ZANVORO_JET_HELPER));
        OldDatabaseGenerator::Options old;
        old.cards = settings.cards;
        old.notes = settings.cards;
        const QString file = settings.path.isEmpty() ? OldDatabaseGenerator::ensure(old) : settings.path;
        std::printf("upgrade benchmark: %s, %.1f MB, %d cards with %d notes, %d repetitions,"
                    " ms: median min max, then every run\n",
                    qPrintable(file), QFileInfo(file).size() / 1e6, settings.cards, settings.cards,
                    settings.repetitions);
        Samples ours;
        Samples theirs;
        Samples reading;
        Samples oursCpu;
        Samples theirsCpu;
        // One round unmeasured, so that the file is in the system's cache for both; then the two
        // alternate, the order reversed every other round.
        for (int round = -1; round < settings.repetitions; ++round) {
            const bool importFirst = round % 2 == 0;
            const bool keep = round >= 0;
            const auto import = [&] {
                return withCpu([&] { return importOnce(file, settings.cards); }, oursCpu, keep);
            };
            const auto exported = [&] { return withCpu([&] { return exportBoth(file); }, theirsCpu, keep); };
            const double a = importFirst ? import() : exported();
            const double b = importFirst ? exported() : import();
            const double r = readOnly(file);
            if (round < 0)
                continue;
            ours.add(importFirst ? a : b);
            theirs.add(importFirst ? b : a);
            reading.add(r);
        }
        std::printf("  %-34s %7s %7s %7s\n", "", "median", "min", "max");
        printLine("import (V1Upgrade::run)", ours);
        printLine("mdb-export Card && Note_Card", theirs);
        printLine("reading alone (JetReader)", reading);
        printLine("processor time, import", oursCpu);
        printLine("processor time, mdb-export", theirsCpu);
        std::printf("  import / mdb-export: %.2f (target at most %.1f); processor time: %.2f\n",
                    ours.median() / theirs.median(), kRatioTarget, oursCpu.median() / theirsCpu.median());
    } catch (const AppError& error) {
        std::fprintf(stderr, "upgrade_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
