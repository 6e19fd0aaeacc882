// jet_benchmark [old-file] [--repetitions N] [--cards N] [--notes N]
//
// Times reading a card file of the previous version (an Access file; by default 100,000 cards and
// 100,000 notes made by OldDatabaseGenerator and kept in /tmp) through JetReader, the way the upgrade
// reads it, side by side with mdbtools' own mdb-export of the same two tables to /dev/null.
//
// ours: JetReader::readRows of Card, then of Note_Card, in this process (each starts the helper
//       program, whose stream is checked and turned into values); every value is touched.
// mdb-export: `mdb-export FILE Card` then `mdb-export FILE Note_Card`, timed from start to exit.

#include "BenchRunner.h"
#include "JetReader.h"
#include "MdbExport.h"
#include "OldDatabaseGenerator.h"
#include "Samples.h"
#include "TimedLines.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

using namespace zanvoro;
using namespace zanvoro::bench;

namespace {

// Reads the table and touches every value, as an import would; returns the rows read.
qint64 readTable(JetReader& reader, const QString& table) {
    qint64 rows = 0;
    qint64 characters = 0;
    reader.readRows(table, [&](const JetTable&, const QVariantList& row) {
        ++rows;
        for (const QVariant& value : row)
            if (value.typeId() == QMetaType::QString)
                characters += value.toString().size();
    });
    return characters >= 0 ? rows : -1;
}

} // namespace

int main(int argc, char** argv) {
    const BenchRunner runner(argc, argv);
    OldDatabaseGenerator::Options old;
    BenchArguments settings;
    settings.cards = old.cards;
    settings.addNumber("--notes", old.notes, 0);
    if (!runner.parse(settings, "[old-file] [--repetitions N] [--cards N] [--notes N]"))
        return 2;
    old.cards = settings.cards;
    return runner.run([&] {
        const QString file = settings.path.isEmpty() ? OldDatabaseGenerator::ensure(old) : settings.path;
        // The helper program is built beside this one's folder, in src/jet of the same build.
        JetReader::setHelperProgram(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/../src/jet/zanvoro-jet"));
        JetReader reader(file, old.password, std::chrono::minutes(10));
        qint64 cards = 0;
        qint64 notes = 0;
        TimedLines lines;
        lines.add("ours: JetReader, Card + Note_Card", [&] {
            const auto start = Samples::Clock::now();
            cards = readTable(reader, QStringLiteral("Card"));
            notes = readTable(reader, QStringLiteral("Note_Card"));
            return Samples::millisecondsSince(start);
        });
        lines.add("mdb-export Card + Note_Card", [&] {
            return MdbExport::milliseconds(file, {QStringLiteral("Card"), QStringLiteral("Note_Card")});
        });
        lines.measure(settings.repetitions);
        std::printf(
            "jet benchmark: %s, %.1f MB, %lld cards, %lld notes, %d repetitions, ms: median min max, then "
            "every run\n",
            qPrintable(file), double(QFileInfo(file).size()) / 1e6, cards, notes, settings.repetitions);
        lines.print(36);
        std::printf("  ours / mdb-export: %.2f\n", lines[0].times.median() / lines[1].times.median());
    });
}
