// conversion_benchmark [--repetitions N] [--cards N]
//
// Times carrying a card database of the Windows program over into our own format (by default
// 100,000 cards with one note each, written once into /tmp) side by side with mdbtools' own
// mdb-export of the same six tables to /dev/null.
//
// ours: WindowsDatabaseConversion::convert into a new file (read through the helper process, written
//       in one transaction), the new file removed after each run.
// mdb-export: `mdb-export FILE TABLE` for each of the six tables, timed from start to exit.
#include "AppError.h"
#include "JetReader.h"
#include "MdbExport.h"
#include "Samples.h"
#include "V20JetFile.h"
#include "WindowsDatabaseConversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace zanvoro;
using namespace zanvoro::bench;

namespace {

const QStringList kTables = {QStringLiteral("NameCard"), QStringLiteral("NoteCard"),
                             QStringLiteral("ClassSet"), QStringLiteral("UserName"),
                             QStringLiteral("BackDate"), QStringLiteral("Zip")};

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
        for (int round = -1; round < repetitions; ++round) {
            // One round unmeasured so the file is in the system's cache; then the order alternates.
            const double a = round % 2 == 0 ? convert(file, target) : MdbExport::milliseconds(file, kTables);
            const double b = round % 2 == 0 ? MdbExport::milliseconds(file, kTables) : convert(file, target);
            if (round >= 0) {
                ours.add(round % 2 == 0 ? a : b);
                theirs.add(round % 2 == 0 ? b : a);
            }
        }
        std::printf(
            "conversion benchmark: %s, %.1f MB, %d cards, %d notes, %d repetitions, ms: median min max\n",
            qPrintable(file), double(QFileInfo(file).size()) / 1e6, cards, cards, repetitions);
        std::printf("  %-34s %7.0f %7.0f %7.0f\n", "ours: convert (six tables)", ours.median(),
                    ours.minimum(), ours.maximum());
        std::printf("  %-34s %7.0f %7.0f %7.0f\n", "mdb-export of the six tables", theirs.median(),
                    theirs.minimum(), theirs.maximum());
        std::printf("  ours / mdb-export: %.2f\n", ours.median() / theirs.median());
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
