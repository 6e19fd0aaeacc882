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
#include "BenchDatabase.h"
#include "BenchReport.h"
#include "BenchRunner.h"
#include "DatabaseBackup.h"
#include "DatabaseRestore.h"
#include "DbConnection.h"
#include "Samples.h"
#include "TDM.h"
#include "TimedLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace zanvoro;
using namespace zanvoro::bench;

namespace {

constexpr double kRatioTarget = 1.2;
constexpr int kWidth = 40; // of the labels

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

// The child's side: one backup or one restore.
void runOne(const QStringList& args) {
    if (args.value(0) == QLatin1String("--one-backup")) {
        DatabaseBackup::copy(args.value(1), args.value(2));
    } else {
        DatabaseRestore::checkCardDatabase(args.value(2));
        DatabaseRestore::replaceFile(args.value(1), args.value(2));
    }
}

// The lines are ours in this process, ours in a process of its own, cp, then cp && sync.
void printRatios(const char* what, const TimedLines& lines) {
    const auto median = [&lines](std::size_t line) { return lines[line].times.median(); };
    std::printf("  %s / cp: %.2f in this process, %.2f in a process of its own (target %.1f);"
                " / (cp && sync): %.2f, %.2f\n",
                what, median(0) / median(2), median(1) / median(2), kRatioTarget, median(0) / median(3),
                median(1) / median(3));
}

// Each measurement starts with no dirty pages left by the one before.
void measure(TimedLines& lines, int repetitions) {
    lines.measure(repetitions, [] { ::sync(); });
}

} // namespace

int main(int argc, char** argv) {
    const BenchRunner runner(argc, argv);
    const QStringList args = runner.arguments();
    if (args.value(0) == QLatin1String("--one-backup") || args.value(0) == QLatin1String("--one-restore"))
        return runner.run([&] { runOne(args); });
    BenchArguments settings;
    settings.cards = 2000000;
    if (!runner.parse(settings, "[db-path] [--repetitions N] [--cards N]"))
        return 2;
    return runner.run([&] {
        const QString source = BenchDatabase::chosen(settings);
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

        TimedLines backup;
        backup.add("backup, in this process",
                   [&] { return timed([&] { DatabaseBackup::copy(live, archive); }); });
        backup.add("backup, in a process of its own", [&] {
            return runCommand(self, {QStringLiteral("--one-backup"), live, freshArchive});
        });
        backup.add("cp database archive", [&] { return runCommand(QStringLiteral("cp"), {live, copied}); });
        backup.add("cp database archive && sync archive", [&] { return shell(live, copied); });
        measure(backup, settings.repetitions);

        TimedLines restore;
        restore.add("restore, in this process", [&] {
            return timed([&] {
                DatabaseRestore::checkCardDatabase(archive);
                DatabaseRestore::putInPlace(dm, archive);
            });
        });
        restore.add("restore, in a process of its own", [&] {
            dm.conn.close();
            return runCommand(self, {QStringLiteral("--one-restore"), live, archive});
        });
        restore.add("cp archive database", [&] {
            return runCommand(QStringLiteral("cp"), {archive, copied});
        });
        restore.add("cp archive database && sync it", [&] { return shell(archive, copied); });
        measure(restore, settings.repetitions);

        BenchReport::runsHeading(kWidth);
        backup.print(kWidth);
        printRatios("backup", backup);
        restore.print(kWidth);
        printRatios("restore", restore);
    });
}
