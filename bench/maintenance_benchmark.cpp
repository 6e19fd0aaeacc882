// maintenance_benchmark [db-path] [--repetitions N] [--cards N]
//
// Times the backup and the restore of a large card database (about 430 MB: 2,000,000 generated
// cards, made once and kept in /tmp when no db-path is given) against `cp` of the same file, one
// right after the other, and against `cp` followed by `sync` of the copy (the backup and the
// restore put their copy on disk before they rename it into place; cp leaves that to the system).
// Every run replaces an existing file of the same size, as a backup over an earlier archive and a
// restore over the database do, so each side pays for freeing the old file.
//
// The backup and the restore are timed twice: inside this long-running process, as the program
// runs them, and each in a process of its own (this program started again), timed from start to
// exit exactly as cp is.

#include "AppError.h"
#include "BenchArguments.h"
#include "BenchDatabase.h"
#include "DatabaseBackup.h"
#include "DatabaseRestore.h"
#include "DbConnection.h"
#include "Samples.h"
#include "TDM.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

using namespace zanvoro;
using namespace zanvoro::bench;

namespace {

constexpr double kRatioTarget = 1.2;

// Runs a command to its end and gives its wall time in milliseconds, from start to exit.
double runCommand(const QString& program, const QStringList& arguments) {
    QProcess process;
    const auto start = Samples::Clock::now();
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw AppError(program + QStringLiteral(" failed: ") +
                       QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    return Samples::millisecondsSince(start);
}

double timed(const std::function<void()>& work) {
    const auto start = Samples::Clock::now();
    work();
    return Samples::millisecondsSince(start);
}

// The child's side: one backup or one restore, then exit.
int runOne(const QStringList& args) {
    try {
        if (args.value(0) == QLatin1String("--one-backup")) {
            DatabaseBackup::copy(args.value(1), args.value(2));
        } else {
            DatabaseRestore::checkCardDatabase(args.value(2));
            DatabaseRestore::replaceFile(args.value(1), args.value(2));
        }
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

struct Line {
    const char* label;
    std::function<double()> measure;
    Samples samples;
};

void printLine(const Line& line) {
    std::printf("  %-40s %7.0f %7.0f %7.0f  ", line.label, line.samples.median(), line.samples.minimum(),
                line.samples.maximum());
    for (double value : line.samples.values())
        std::printf(" %.0f", value);
    std::printf("\n");
}

void printRatios(const char* what, const Line& ours, const Line& fresh, const Line& cp, const Line& cpSync) {
    std::printf("  %s / cp: %.2f in this process, %.2f in a process of its own (target %.1f);"
                " / (cp && sync): %.2f, %.2f\n",
                what, ours.samples.median() / cp.samples.median(),
                fresh.samples.median() / cp.samples.median(), kRatioTarget,
                ours.samples.median() / cpSync.samples.median(),
                fresh.samples.median() / cpSync.samples.median());
}

// Measures every line once per round, after a round unmeasured (so that every file is in the
// system's cache for all of them); the order is reversed every other round. Each measurement
// starts with no dirty pages left by the one before.
void measure(std::vector<Line>& lines, int repetitions) {
    for (int round = -1; round < repetitions; ++round) {
        std::vector<Line*> order;
        for (Line& line : lines)
            order.push_back(&line);
        if (round % 2 != 0)
            std::reverse(order.begin(), order.end());
        for (Line* line : order) {
            ::sync();
            const double ms = line->measure();
            if (round >= 0)
                line->samples.add(ms);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--one-backup") || args.value(0) == QLatin1String("--one-restore"))
        return runOne(args);
    BenchArguments settings;
    settings.cards = 2000000;
    if (!settings.parse(args)) {
        std::fputs("usage: maintenance_benchmark [db-path] [--repetitions N] [--cards N]\n", stderr);
        return 2;
    }
    try {
        const QString source =
            settings.path.isEmpty() ? BenchDatabase::ensure(settings.cards) : settings.path;
        QTemporaryDir work(QFileInfo(source).absolutePath() + QStringLiteral("/zanvoro-maintenance-XXXXXX"));
        if (!work.isValid())
            throw AppError(QStringLiteral("Cannot make a working folder beside ") + source);
        // A program folder whose database is a copy of the source, open as the program holds it.
        QDir(work.path()).mkpath(QStringLiteral("DataBase"));
        TDM dm(work.path());
        runCommand(QStringLiteral("cp"), {source, dm.databasePath()});
        dm.DataModuleCreate();
        const QString live = dm.databasePath();
        const QString archive = work.filePath(QStringLiteral("cards.KX"));
        const QString freshArchive = work.filePath(QStringLiteral("fresh.KX"));
        const QString copied = work.filePath(QStringLiteral("copied.KX"));
        const QString self = QCoreApplication::applicationFilePath();
        const QString cpSync = QStringLiteral("cp \"$1\" \"$2\" && sync \"$2\"");
        const auto shell = [&cpSync](const QString& from, const QString& to) {
            return runCommand(QStringLiteral("sh"),
                              {QStringLiteral("-c"), cpSync, QStringLiteral("sh"), from, to});
        };

        std::printf(
            "maintenance benchmark: %s, %.1f MB, %d repetitions, ms: median min max, then every run\n",
            qPrintable(QDir::toNativeSeparators(source)), QFileInfo(live).size() / 1e6, settings.repetitions);

        std::vector<Line> backup = {
            {"backup, in this process",
             [&] { return timed([&] { DatabaseBackup::copy(live, archive); }); },
             {}},
            {"backup, in a process of its own",
             [&] {
                 return runCommand(self, {QStringLiteral("--one-backup"), live, freshArchive});
             },
             {}},
            {"cp database archive",
             [&] {
                 return runCommand(QStringLiteral("cp"), {live, copied});
             },
             {}},
            {"cp database archive && sync archive", [&] { return shell(live, copied); }, {}},
        };
        measure(backup, settings.repetitions);

        std::vector<Line> restore = {
            {"restore, in this process",
             [&] {
                 return timed([&] {
                     DatabaseRestore::checkCardDatabase(archive);
                     DatabaseRestore::putInPlace(dm, archive);
                 });
             },
             {}},
            {"restore, in a process of its own",
             [&] {
                 dm.conn.close();
                 return runCommand(self, {QStringLiteral("--one-restore"), live, archive});
             },
             {}},
            {"cp archive database",
             [&] {
                 return runCommand(QStringLiteral("cp"), {archive, copied});
             },
             {}},
            {"cp archive database && sync it", [&] { return shell(archive, copied); }, {}},
        };
        measure(restore, settings.repetitions);

        std::printf("  %-40s %7s %7s %7s\n", "", "median", "min", "max");
        for (const Line& line : backup)
            printLine(line);
        printRatios("backup", backup[0], backup[1], backup[2], backup[3]);
        for (const Line& line : restore)
            printLine(line);
        printRatios("restore", restore[0], restore[1], restore[2], restore[3]);
    } catch (const AppError& error) {
        std::fprintf(stderr, "maintenance_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
