// duplicate_benchmark [db-path] [--repetitions N] [--cards N]
//
// Times the search for groups of duplicate cards (`DuplicateFinder::find`) against the engine
// grouping the same keys, and the whole search as the 查找重复名片 window runs it (`DuplicateSearch`:
// the finder on a thread of its own, the groups marked as not duplicates left out, the names of the
// cards of every group read), from its start to its answer on this thread: the keys of every card are made
// once, in the finder's own forms, into a temporary table, and then `group by` over them is timed, one right
// after the other. Runs on a copy of a database of a million generated cards (made once and kept
// in /tmp when no db-path is given), in which one card in twenty is made a duplicate of the card
// before it, written another way.

#include "AppError.h"
#include "BenchDatabase.h"
#include "BenchReport.h"
#include "BenchRunner.h"
#include "DbConnection.h"
#include "DuplicateFinder.h"
#include "DuplicateKeys.h"
#include "DuplicateSearch.h"
#include "ProcessMemory.h"
#include "Samples.h"

#include <QEventLoop>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdio>

using namespace zanvoro;
using namespace zanvoro::bench;

namespace {

constexpr double kRatioTarget = 3.0;
constexpr int kWidth = 26; // of the labels

// Every twentieth card becomes the card before it, four ways in turn: its mobile with +86, its
// name with a blank (the same mobile), its e-mail in capitals, and only its name and company.
void makeDuplicates(DbConnection& db) {
    db.transaction([&] {
        db.exec(QStringLiteral(
            "update NameCard set "
            "Name = case (ID / 20) % 4 when 1 then (select substr(Name, 1, 1) || ' ' || substr(Name, 2) "
            "from NameCard p where p.ID = NameCard.ID - 1) else (select Name from NameCard p where p.ID = "
            "NameCard.ID - 1) end, "
            "Mobile = case (ID / 20) % 4 when 0 then (select '+86 ' || Mobile from NameCard p where p.ID = "
            "NameCard.ID - 1) when 1 then (select Mobile from NameCard p where p.ID = NameCard.ID - 1) "
            "else Mobile end, "
            "Email = case (ID / 20) % 4 when 2 then (select upper(Email) from NameCard p where p.ID = "
            "NameCard.ID - 1) else Email end, "
            "Company = case (ID / 20) % 4 when 3 then (select Company from NameCard p where p.ID = "
            "NameCard.ID - 1) else Company end "
            "where ID % 20 = 0 and ID > 1"));
    });
}

// The keys of every card, made once as the finder makes them.
qint64 makeKeyTable(DbConnection& db) {
    qint64 keys = 0;
    db.exec(QStringLiteral("create temp table Keys (Reason integer, Key text)"));
    db.transaction([&] {
        QSqlQuery insert(db.database());
        insert.prepare(QStringLiteral("insert into temp.Keys (Reason, Key) values (?, ?)"));
        QSqlQuery cards =
            db.run(QStringLiteral("select Name, Company, Telephone, Email, Fax, Mobile from NameCard"));
        while (cards.next()) {
            DuplicateKeys::of({cards.value(0).toString(), cards.value(1).toString(),
                               cards.value(2).toString(), cards.value(3).toString(),
                               cards.value(4).toString(), cards.value(5).toString()},
                              [&](DuplicateReason reason, const QString& key) {
                                  insert.bindValue(0, static_cast<int>(reason));
                                  insert.bindValue(1, key);
                                  insert.exec();
                                  ++keys;
                              });
        }
    });
    return keys;
}

qint64 groupBy(DbConnection& db) {
    qint64 groups = 0;
    QSqlQuery rows = db.run(QStringLiteral(
        "select Reason, Key, count(*) from temp.Keys group by Reason, Key having count(*) > 1"));
    while (rows.next())
        ++groups;
    return groups;
}

// The search as the window runs it: started, then waited for in the event loop.
qsizetype searchInTheBackground(const QString& path) {
    DuplicateSearch search(path);
    QEventLoop loop;
    QObject::connect(&search, &DuplicateSearch::finished, &loop, &QEventLoop::quit);
    search.start();
    loop.exec();
    const DuplicateSearchResult result = search.take();
    if (!result.error.isEmpty())
        throw AppError(result.error);
    return result.groups.size();
}

} // namespace

int main(int argc, char** argv) {
    const BenchRunner runner(argc, argv);
    BenchArguments args;
    args.repetitions = 3;
    args.cards = 1000000;
    if (!runner.parse(args, "[db-path] [--repetitions N] [--cards N]"))
        return 2;
    return runner.run([&] {
        const QString source = BenchDatabase::chosen(args);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("duplicates.mdb"));
        if (!QFile::copy(source, path))
            throw AppError(QStringLiteral("cannot copy ") + source);
        DbConnection db(path);
        db.open();
        makeDuplicates(db);
        const qint64 cards = db.scalar(QStringLiteral("select count(*) from NameCard")).toLongLong();
        const qint64 keys = makeKeyTable(db);
        std::printf("%lld cards, one in twenty a duplicate; %lld keys\n", cards, keys);

        Samples finder;
        Samples engine;
        Samples window;
        qsizetype groups = DuplicateFinder::find(db).size(); // warm-up, file in the system's cache
        qint64 engineGroups = groupBy(db);
        const double before = ProcessMemory::residentMb();
        double peak = before;
        for (int i = 0; i < args.repetitions; ++i) {
            auto start = Samples::Clock::now();
            groups = DuplicateFinder::find(db, [&](qint64, qint64) {
                         peak = std::max(peak, ProcessMemory::residentMb());
                     }).size();
            finder.add(Samples::millisecondsSince(start));
            start = Samples::Clock::now();
            engineGroups = groupBy(db);
            engine.add(Samples::millisecondsSince(start));
            start = Samples::Clock::now();
            searchInTheBackground(path);
            window.add(Samples::millisecondsSince(start));
        }
        std::printf("groups: finder %lld, engine's group by %lld (keys shared by several cards)\n",
                    static_cast<long long>(groups), static_cast<long long>(engineGroups));
        BenchReport::median("finder", finder, kWidth);
        BenchReport::median("engine group by", engine, kWidth);
        BenchReport::median("window's search", window, kWidth);
        std::printf("  ratio finder / group by: %.2f (target at most %.1f)\n",
                    finder.median() / engine.median(), kRatioTarget);
        std::printf("  resident memory: %.0f MB before, %.0f MB at most while reading\n", before, peak);
    });
}
