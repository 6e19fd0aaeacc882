// conversion_benchmark [--repetitions N] [--cards N]
//
// Times carrying a card database of the Windows program over into our own format (by default
// 100,000 cards with one note each, written once into /tmp) side by side with mdbtools' own
// mdb-export of the same six tables to /dev/null.
//
// ours: WindowsDatabaseConversion::convert into a new file (read through the helper process, written
//       in one transaction), the new file removed after each run.
// mdb-export: `mdb-export FILE TABLE` for each of the six tables, timed from start to exit.
//
// Each side is given in wall time and in processor time (this process's threads, the helper
// processes, the mdb-export processes).
#include "AppError.h"
#include "JetReader.h"
#include "MdbExport.h"
#include "ProcessorTime.h"
#include "Samples.h"
#include "V20JetFile.h"
#include "WindowsDatabaseConversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>

using namespace zanvoro;
using namespace zanvoro::bench;

namespace {

const QStringList kTables = {QStringLiteral("NameCard"), QStringLiteral("NoteCard"),
                             QStringLiteral("ClassSet"), QStringLiteral("UserName"),
                             QStringLiteral("BackDate"), QStringLiteral("Zip")};

void printLine(const char* label, const Samples& samples) {
    std::printf("  %-34s %7.0f %7.0f %7.0f  ", label, samples.median(), samples.minimum(), samples.maximum());
    for (double value : samples.values())
        std::printf(" %.0f", value);
    std::printf("\n");
}

double convert(const QString& file, const QString& target) {
    QFile::remove(target);
    const auto start = Samples::Clock::now();
    WindowsDatabaseConversion::convert(file, target);
    const double ms = Samples::millisecondsSince(start);
    QFile::remove(target);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int repetitions = 5;
    int cards = 100000;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--repetitions"))
            repetitions = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--cards"))
            cards = args[i + 1].toInt();
    }
    if (repetitions < 1 || cards < 1 || args.size() % 2 != 0) {
        std::fputs("usage: conversion_benchmark [--repetitions N] [--cards N]\n", stderr);
        return 2;
    }
    try {
        JetReader::setHelperProgram(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/../src/jet/zanvoro-jet"));
        const QString file = QDir::temp().filePath(QStringLiteral("zanvoro-bench-windows-%1.mdb").arg(cards));
        if (!QFileInfo::exists(file))
            test::V20JetFile::write(file, test::V20JetFile::generated(cards));
        const QString target = QDir::temp().filePath(QStringLiteral("zanvoro-bench-converted.mdb"));
        Samples ours;
        Samples theirs;
        Samples oursCpu;
        Samples theirsCpu;
        for (int round = -1; round < repetitions; ++round) {
            // One round unmeasured so the file is in the system's cache; then the order alternates.
            const bool oursFirst = round % 2 == 0;
            const bool keep = round >= 0;
            const auto converted = [&] {
                return withCpu([&] { return convert(file, target); }, oursCpu, keep);
            };
            const auto exported = [&] {
                return withCpu([&] { return MdbExport::milliseconds(file, kTables); }, theirsCpu, keep);
            };
            const double a = oursFirst ? converted() : exported();
            const double b = oursFirst ? exported() : converted();
            if (keep) {
                ours.add(oursFirst ? a : b);
                theirs.add(oursFirst ? b : a);
            }
        }
        std::printf("conversion benchmark: %s, %.1f MB, %d cards, %d notes, %d repetitions,"
                    " ms: median min max, then every run\n",
                    qPrintable(file), double(QFileInfo(file).size()) / 1e6, cards, cards, repetitions);
        std::printf("  %-34s %7s %7s %7s\n", "", "median", "min", "max");
        printLine("ours: convert (six tables)", ours);
        printLine("mdb-export of the six tables", theirs);
        printLine("processor time, ours", oursCpu);
        printLine("processor time, mdb-export", theirsCpu);
        std::printf("  ours / mdb-export: %.2f (target at most 2.0); processor time: %.2f\n",
                    ours.median() / theirs.median(), oursCpu.median() / theirsCpu.median());
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
