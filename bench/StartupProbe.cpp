/*
 * Times startup in a separate process. measure relaunches this executable with the child flag, the
 * database and the run count, then parses what the child prints. runChild works on a copy of the
 * database in a temporary folder beside it, then builds the data module and main window runs + 1
 * times, pressing Enter in the modal login from a zero-delay timer. The child prints three lines:
 * the Enter-to-list times, the reading-after-draw times and the last run's row count.
 */
#include "StartupProbe.h"

#include "DbConnection.h"
#include "SqlDataset.h"
#include "TDM.h"
#include "TfrmLogin.h"
#include "TfrmMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace zanvoro::bench {

std::optional<StartupProbe::Result> StartupProbe::measure(const QString& database, int runs) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(childFlag()), database, QString::number(runs)});
    // Waiting has no time limit; a crash, a kill or any nonzero exit code gives nothing.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    // trimmed also strips leading blanks, so with zero runs the two empty time lines vanish,
    // leaving one line and so giving nothing.
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    if (lines.size() != 3)
        return std::nullopt;
    Result result;
    for (const QByteArray& number : lines[0].split(' '))
        result.enterToList.add(number.toDouble());
    for (const QByteArray& number : lines[1].split(' '))
        result.copyReading.add(number.toDouble());
    result.rows = lines[2].toInt();
    return result;
}

int StartupProbe::runChild(int argc, char** argv) {
    // Set before QApplication is built, so the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Argument 1 is the child flag itself.
    const QString database = app.arguments().at(2);
    const int runs = app.arguments().at(3).toInt();

    // The program's folder beside the database (the same file system), with a copy of it whose
    // offer of the V1.0 import has been made before.
    QTemporaryDir programDir(QFileInfo(database).absolutePath() + QStringLiteral("/startup-XXXXXX"));
    const QString copy = programDir.filePath(QStringLiteral("DataBase/NameCardV20.mdb"));
    if (!programDir.isValid() || !QDir().mkpath(QFileInfo(copy).absolutePath()) ||
        !QFile::copy(database, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qUtf8Printable(database));
        return 1;
    }
    {
        // Scoped so the connection is gone before the runs open the same copy.
        DbConnection connection(copy);
        connection.exec(QStringLiteral("update UserName set Regchk = 0"));
    }

    Samples enterToList;
    Samples copyReading;
    int rows = 0;
    // Run 0 is timed but dropped below, so runs = 5 performs six startups.
    for (int run = 0; run <= runs; ++run) { // the first run warms up
        TDM dm(programDir.path());
        dm.DataModuleCreate(); // the copy of the quick search starts reading here
        TfrmMain main(dm);
        Samples::Clock::time_point enter;
        // A zero-delay timer fires once an event loop runs, which here is inside ShowWindow's
        // modal login; any other modal widget, or none, is left untouched.
        QTimer::singleShot(0, [&enter] {
            auto* login = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
            if (!login)
                return;
            enter = Samples::Clock::now();
            QTest::keyClick(login, Qt::Key_Return);
        });
        if (!main.ShowWindow())
            return 1;
        main.grab(); // the window drawn once, the grid's first screen read
        const double listed = Samples::millisecondsSince(enter);
        const auto drawn = Samples::Clock::now();
        // Waiting lets the reading finish before this run's objects are destroyed and the next run
        // starts.
        dm.cardText.waitForReading();
        if (run > 0) {
            enterToList.add(listed);
            copyReading.add(Samples::millisecondsSince(drawn));
        }
        rows = main.findChild<SqlDataset*>(QStringLiteral("qryCardList"))->recordCount();
    }
    const auto print = [](const Samples& samples) {
        for (std::size_t i = 0; i < samples.values().size(); ++i)
            std::printf(i == 0 ? "%.2f" : " %.2f", samples.values()[i]);
        std::printf("\n");
    };
    print(enterToList);
    print(copyReading);
    std::printf("%d\n", rows);
    return 0;
}

} // namespace zanvoro::bench
