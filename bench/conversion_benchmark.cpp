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
#include "BenchReport.h"
#include "BenchRunner.h"
#include "JetReader.h"
#include "MdbExport.h"
#include "Samples.h"
#include "TimedLines.h"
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

constexpr int kWidth = 34; // of the labels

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
    const BenchRunner runner(argc, argv);
    BenchArguments settings;
    settings.takesPath = false;
    settings.cards = 100000;
    if (!runner.parse(settings, "[--repetitions N] [--cards N]"))
        return 2;
    return runner.run([&] {
        const int cards = settings.cards;
        JetReader::setHelperProgram(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/../src/jet/zanvoro-jet"));
        const QString file = QDir::temp().filePath(QStringLiteral("zanvoro-bench-windows-%1.mdb").arg(cards));
        if (!QFileInfo::exists(file))
            test::V20JetFile::write(file, test::V20JetFile::generated(cards));
        const QString target = QDir::temp().filePath(QStringLiteral("zanvoro-bench-converted.mdb"));
        TimedLines lines;
        lines.add("ours: convert (six tables)", [&] { return convert(file, target); });
        lines.add("mdb-export of the six tables", [&] { return MdbExport::milliseconds(file, kTables); });
        lines.measure(settings.repetitions);
        std::printf("conversion benchmark: %s, %.1f MB, %d cards, %d notes, %d repetitions,"
                    " ms: median min max, then every run\n",
                    qPrintable(file), double(QFileInfo(file).size()) / 1e6, cards, cards,
                    settings.repetitions);
        BenchReport::runsHeading(kWidth);
        lines.print(kWidth);
        BenchReport::runs("processor time, ours", lines[0].processor, kWidth);
        BenchReport::runs("processor time, mdb-export", lines[1].processor, kWidth);
        std::printf("  ours / mdb-export: %.2f (target at most 2.0); processor time: %.2f\n",
                    lines[0].times.median() / lines[1].times.median(),
                    lines[0].processor.median() / lines[1].processor.median());
    });
}
