// vcard_benchmark [db-path] [--repetitions N] [--cards N] [--import-only]
//
// Times the vCard commands on generated card databases, each against the engine's own shell:
//  - the export of every card of a database of a million cards (VCardExport, as 导出vCard... runs
//    it) against `sqlite3 -csv` of the same columns, with the resident memory before and the
//    highest during the export, to show that writing does not collect the cards;
//  - the import of 100,000 cards from a vCard file into an empty database (the preview's reading
//    and matching, then the transaction that stores them) against the shell's `.import` of the
//    same rows from a CSV file into a table of the same columns;
//  - the preview window of that file opened on the database that holds those cards already (every
//    card matched).

#include "AppError.h"
#include "BenchDatabase.h"
#include "BenchReport.h"
#include "BenchRunner.h"
#include "CardDatabase.h"
#include "DbConnection.h"
#include "ProcessMemory.h"
#include "Samples.h"
#include "ShellQuery.h"
#include "TfrmVCardImport.h"
#include "VCardExport.h"
#include "VCardImport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace zanvoro;
using namespace zanvoro::bench;

namespace {

const QString kColumns =
    QStringLiteral("Name, Company, Post, Telephone, Address, Zip, Email, Http, Fax, Mobile, "
                   "CardMemo, ClassName");

QList<qint64> allCards(DbConnection& connection) {
    QList<qint64> cards;
    QSqlQuery ids = connection.run(QStringLiteral("select ID from NameCard order by ID"));
    while (ids.next())
        cards.append(ids.value(0).toLongLong());
    return cards;
}

void report(const char* label, const Samples& samples) {
    BenchReport::median(label, samples, 44);
}

void ratio(const char* what, const Samples& ours, const Samples& theirs, double target) {
    const double r = ours.median() / theirs.median();
    std::printf("  ratio %s: %.2f (target <= %.1f): %s\n", what, r, target, r <= target ? "met" : "NOT met");
}

void exportBenchmark(const QString& database, const QString& work, int repetitions) {
    const ShellQuery shell(database);
    DbConnection connection(database);
    connection.open();
    const QList<qint64> cards = allCards(connection);
    const QString ours = work + QStringLiteral("/ours.vcf");
    const QString theirs = work + QStringLiteral("/shell.csv");
    std::printf("export: %s, %lld cards\n", qPrintable(database), qlonglong(cards.size()));
    Samples oursTimes, shellTimes;
    const double before = ProcessMemory::residentMb();
    double peak = 0.0;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = Samples::Clock::now();
        VCardExport::writeFile(connection, cards, ours, VCardVersion::V40, QStringLiteral("bench"));
        oursTimes.add(Samples::millisecondsSince(start));
        peak = ProcessMemory::peakResidentMb();
        shellTimes.add(shell.runInto(QStringLiteral("select ID, ") + kColumns +
                                         QStringLiteral(" from NameCard order by ID"),
                                     theirs, {QStringLiteral("-csv")}));
    }
    report("ours (cards -> vCard 4.0 file)", oursTimes);
    report("sqlite3 -csv (same columns)", shellTimes);
    ratio("ours/shell", oursTimes, shellTimes, 1.5);
    std::printf("  files: ours %.1f MB, shell %.1f MB\n", QFileInfo(ours).size() / 1048576.0,
                QFileInfo(theirs).size() / 1048576.0);
    std::printf("  memory: resident before %.1f MB, highest during the exports %.1f MB\n", before, peak);
}

void importBenchmark(int cards, const QString& work, int repetitions) {
    const QString source = BenchDatabase::ensure(cards);
    const QString vcf = work + QStringLiteral("/import.vcf");
    const QString csv = work + QStringLiteral("/import.csv");
    {
        DbConnection connection(source);
        connection.open();
        VCardExport::writeFile(connection, allCards(connection), vcf, VCardVersion::V40,
                               QStringLiteral("bench"));
    }
    ShellQuery(source).runInto(QStringLiteral("select ") + kColumns +
                                   QStringLiteral(" from NameCard order by ID"),
                               csv, {QStringLiteral("-csv")});
    std::printf("import: %d cards, a vCard file of %.1f MB, a CSV file of %.1f MB\n", cards,
                QFileInfo(vcf).size() / 1048576.0, QFileInfo(csv).size() / 1048576.0);

    Samples preview, store, total, shellTimes, window;
    for (int i = 0; i < repetitions; ++i) {
        const QString target = work + QStringLiteral("/into-%1.mdb").arg(i);
        CardDatabase::create(target);
        {
            DbConnection connection(target);
            connection.open();
            auto start = Samples::Clock::now();
            VCardImport import(connection, QStringLiteral("target"));
            import.read({vcf});
            preview.add(Samples::millisecondsSince(start));
            const auto stored = Samples::Clock::now();
            const VCardImport::Outcome outcome = import.apply(VCardImport::Matches::Skip);
            store.add(Samples::millisecondsSince(stored));
            total.add(Samples::millisecondsSince(start));
            // The generated cards repeat some people (the same name and number): those are matched,
            // not added again.
            if (i == 0)
                std::printf("  added %d cards, %d matched an earlier card of the file\n", outcome.added,
                            outcome.skipped);
            // The preview window of the same file again: every card is known now.
            start = Samples::Clock::now();
            TfrmVCardImport again(connection, {vcf});
            while (again.isReading())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            window.add(Samples::millisecondsSince(start));
        }
        const QString timed = work + QStringLiteral("/shell-timed-%1.mdb").arg(i);
        CardDatabase::create(timed);
        // The same columns as a table of their own: .import fills a table column by column.
        const ShellQuery timedShell(timed);
        timedShell.run(QStringLiteral("create table Imported (") +
                       QString(kColumns).replace(QLatin1Char(','), QStringLiteral(" text,")) +
                       QStringLiteral(" text)"));
        shellTimes.add(timedShell.feed(
            (QStringLiteral(".mode csv\n.import '") + csv + QStringLiteral("' Imported\n")).toUtf8()));
        QFile::remove(target);
        QFile::remove(timed);
    }
    report("ours: preview (read and match)", preview);
    report("ours: store (one transaction)", store);
    report("ours: preview + store", total);
    report("sqlite3 .import of the CSV", shellTimes);
    ratio("ours (preview + store)/shell", total, shellTimes, 2.0);
    report("preview window, every card matched", window);
    std::printf("  preview within 1 s: %s\n", preview.median() <= 1000.0 ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv) {
    const BenchRunner runner(argc, argv, BenchRunner::Application::Widgets);
    BenchArguments settings;
    settings.cards = 1000000;
    settings.repetitions = 3;
    bool importOnly = false;
    settings.addFlag("--import-only", importOnly);
    if (!runner.parse(settings, "[db-path] [--repetitions N] [--cards N] [--import-only]"))
        return 2;
    return runner.run([&] {
        QTemporaryDir work;
        if (!work.isValid())
            throw AppError(QStringLiteral("cannot make a temporary directory"));
        if (!importOnly)
            exportBenchmark(BenchDatabase::chosen(settings), work.path(), settings.repetitions);
        importBenchmark(100000, work.path(), settings.repetitions);
    });
}
