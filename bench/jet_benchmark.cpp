// jet_benchmark [old-file] [--repetitions N] [--cards N] [--notes N]
//
// Times reading a card file of the previous version (an Access file; by default 100,000 cards and
// 100,000 notes made by OldDatabaseGenerator and kept in /tmp) through JetReader, the way the upgrade
// reads it, side by side with mdbtools' own mdb-export of the same two tables to /dev/null.
//
// ours: JetReader::readRows of Card, then of Note_Card, in this process (each starts the helper
//       program, whose stream is checked and turned into values); every value is touched.
// mdb-export: `mdb-export FILE Card` then `mdb-export FILE Note_Card`, timed from start to exit.

#include "AppError.h"
#include "JetReader.h"
#include "MdbExport.h"
#include "OldDatabaseGenerator.h"
#include "Samples.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace zanvoro;
using namespace zanvoro::bench;

namespace {

struct Settings {
    QString file;
    int repetitions = 5;
    OldDatabaseGenerator::Options old;
};

bool parse(const QStringList& args, Settings& settings) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        bool ok = true;
        if (arg == QLatin1String("--repetitions") && i + 1 < args.size())
            settings.repetitions = args.at(++i).toInt(&ok);
        else if (arg == QLatin1String("--cards") && i + 1 < args.size())
            settings.old.cards = args.at(++i).toInt(&ok);
        else if (arg == QLatin1String("--notes") && i + 1 < args.size())
            settings.old.notes = args.at(++i).toInt(&ok);
        else if (!arg.startsWith(QLatin1String("--")) && settings.file.isEmpty())
            settings.file = arg;
        else
            return false;
        if (!ok || settings.repetitions < 1 || settings.old.cards < 1 || settings.old.notes < 0)
            return false;
    }
    return true;
}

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
    QCoreApplication app(argc, argv);
    Settings settings;
    if (!parse(app.arguments().mid(1), settings)) {
        std::fputs("usage: jet_benchmark [old-file] [--repetitions N] [--cards N] [--notes N]\n", stderr);
        return 2;
    }
    try {
        const QString file =
            settings.file.isEmpty() ? OldDatabaseGenerator::ensure(settings.old) : settings.file;
        // The helper program is built beside this one's folder, in src/jet of the same build.
        JetReader::setHelperProgram(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/../src/jet/zanvoro-jet"));
        JetReader reader(file, settings.old.password, std::chrono::minutes(10));
        qint64 cards = 0;
        qint64 notes = 0;
        struct Line {
            const char* label;
            std::function<double()> measure;
            Samples samples;
        };
        std::vector<Line> lines{
            {"ours: JetReader, Card + Note_Card",
             [&] {
                 const auto start = Samples::Clock::now();
                 cards = readTable(reader, QStringLiteral("Card"));
                 notes = readTable(reader, QStringLiteral("Note_Card"));
                 return Samples::millisecondsSince(start);
             },
             {}},
            {"mdb-export Card + Note_Card",
             [&] {
                 return MdbExport::milliseconds(file, {QStringLiteral("Card"), QStringLiteral("Note_Card")});
             },
             {}},
        };
        // One round unmeasured, so the file is in the system's cache for both; then alternate the order.
        for (int round = -1; round < settings.repetitions; ++round) {
            for (std::size_t k = 0; k < lines.size(); ++k) {
                Line& line = lines[round % 2 == 0 ? k : lines.size() - 1 - k];
                const double ms = line.measure();
                if (round >= 0)
                    line.samples.add(ms);
            }
        }
        std::printf(
            "jet benchmark: %s, %.1f MB, %lld cards, %lld notes, %d repetitions, ms: median min max, then "
            "every run\n",
            qPrintable(file), double(QFileInfo(file).size()) / 1e6, cards, notes, settings.repetitions);
        for (const Line& line : lines) {
            std::printf("  %-36s %7.0f %7.0f %7.0f  ", line.label, line.samples.median(),
                        line.samples.minimum(), line.samples.maximum());
            for (double value : line.samples.values())
                std::printf(" %.0f", value);
            std::printf("\n");
        }
        std::printf("  ours / mdb-export: %.2f\n", lines[0].samples.median() / lines[1].samples.median());
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
