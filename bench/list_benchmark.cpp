// list_benchmark [db-path] [--repetitions N] [--cards N] [--keystrokes N] [--keystrokes-only]
//                [--pinyin-only]
// list_benchmark --startup [small-db large-db] [--repetitions N]
//
// Times the card list the way the main window uses it (SqlDataset: open, then the grid's first
// screen) against the sqlite3 command-line shell running the same statement to completion, on a
// database of a million generated cards (made once and kept in /tmp when no db-path is given).

#include "AppError.h"
#include "BenchDatabase.h"
#include "CardListProbe.h"
#include "CardSearch.h"
#include "CardTextCopy.h"
#include "ClassTree.h"
#include "DbConnection.h"
#include "KeystrokeProbe.h"
#include "MemoryProbe.h"
#include "ProcessMemory.h"
#include "Samples.h"
#include "ShellQuery.h"
#include "SqlDataset.h"
#include "StartupProbe.h"
#include "StatementShape.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <cstdio>

using namespace zanvoro;
using namespace zanvoro::bench;

namespace {

// Runs the card-list benchmarks and prints each result with "ok" or "MISSED" against fixed
// targets. main parses the options into Settings, then run either hands off to runStartup (case
// g., measured in fresh processes) or opens a database, generated through BenchDatabase when no
// path is given. That database is used for five list cases timed through CardListProbe against the
// sqlite3 shell via ShellQuery, then scrolling, memory and quick-search keystrokes. The same
// executable also serves as the child process of StartupProbe and MemoryProbe, which main picks by
// a flag before normal parsing. Every target check only feeds allMet and the closing line; a
// completed run always returns 0.
constexpr double kRatioTarget = 1.2;
// printMemory compares the resident set after opening with this strictly, so exactly 250.0 MB
// counts as missed.
constexpr double kMemoryTargetMb = 250.0;

// Filled by parse; any option left out keeps the default written here.
struct Settings {
    QString database;
    int repetitions = 5;
    int cards = 1000000;
    int keystrokes = 30;
    bool keystrokesOnly = false;
    // parse also sets keystrokesOnly for --pinyin-only, so this flag never runs without it.
    bool pinyinOnly = false; // of f., the pinyin cases alone
    bool startup = false;
    // Either empty, in which case runStartup generates a 10,000-card and a 1,000,000-card
    // database, or exactly two paths; parse rejects a single one.
    QStringList startupDatabases; // the small and the large one
};

// Median keystroke target (one frame); the 95th percentile is held to kLateFrameMs instead.
constexpr double kFrameMs = 16.0;
constexpr double kLateFrameMs = 33.0;
// Both the copy's own table bytes and the resident-set growth while reading it must stay at or
// below this.
constexpr double kCopyTargetMb = 60.0;
constexpr double kPinyinTargetMb = 40.0; // extra memory the pinyin search may take
constexpr double kPinyinBusyMs = 2.0;    // of a pinyin keystroke, on the interface thread

// One quick-search case: the texts left in the box by each keystroke, all of which are measured.
struct KeystrokeCase {
    // Printed as the case name; the table column is 24 characters wide.
    const char* label;
    QString column;
    // With more than one text, each text gets its own line and the case line shows "(all)" over
    // the pooled samples.
    QStringList texts;
    bool pinyin = false; // typed as pinyin, with the box's 拼音 on
};

// One list the benchmark opens both ways, and what it measured.
struct ListCase {
    // ours is the sum of oursOpen and oursScreen per run; shell and shellKeys are the sqlite3
    // shell's times for shellSql and shellKeysSql.
    const char* label = "";
    QString sql;
    QVariantMap params;
    QString shellSql;     // sql with the parameter written in
    QString shellKeysSql; // the row-key statement SqlDataset runs, for reference
    Samples ours, oursOpen, oursScreen, shell, shellKeys;
    // Rows seen by the last measured opening; each run overwrites it.
    int rows = 0;
};

// shellKeysSql swaps every "select * " for "select rowid ", e.g. "select * from NameCard order by
// ID" becomes "select rowid from NameCard order by ID"; a statement without that text is copied
// unchanged.
ListCase listCase(const char* label, const QString& sql, const QString& shellSql, QVariantMap params = {}) {
    ListCase item;
    item.label = label;
    item.sql = sql;
    item.params = std::move(params);
    item.shellSql = shellSql;
    item.shellKeysSql =
        QString(shellSql).replace(QStringLiteral("select * "), QStringLiteral("select rowid "));
    return item;
}

// Returns the text after the colon of the first "model name" line; the fallback covers an
// unreadable file or one with no such line.
QString cpuModel() {
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly))
        for (const QByteArray& line : cpuinfo.readAll().split('\n'))
            if (line.startsWith("model name"))
                return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    return QStringLiteral("unknown processor");
}

// Empty when the query fails or yields no row, which prints as a blank engine version.
QString engineVersion(DbConnection& connection) {
    QSqlQuery query(connection.database());
    return query.exec(QStringLiteral("select sqlite_version()")) && query.next() ? query.value(0).toString()
                                                                                 : QString();
}

// Comma-separated keys, e.g. {3, 7, 9} gives "3,7,9"; an empty vector gives an empty string.
QString joinedKeys(const std::vector<int>& keys) {
    QStringList parts;
    for (int key : keys)
        parts.append(QString::number(key));
    return parts.join(QLatin1Char(','));
}

// The cards of a class and all classes below it, with the engine collecting the classes, as the
// class tree writes the condition.
QString recursiveClassCondition(int classId) {
    // union, unlike union all, drops rows already produced, so the recursion ends even if PID
    // links loop back. Class 0 (no class found) still yields a valid statement starting from key
    // 0.
    return QStringLiteral("Class in (with recursive Subtree(Key) as (select ") + QString::number(classId) +
           QStringLiteral(" union select C.ID from ClassSet C join Subtree on C.PID = Subtree.Key) "
                          "select Key from Subtree)");
}

// Each repetition runs ours, then the shell, then the shell's key statement, so all three see the
// same cache state; the warm-up results are thrown away.
void measure(ListCase& item, CardListProbe& probe, const ShellQuery& shell, int repetitions) {
    probe.openList(item.sql, item.params); // warm-up: file pages into the system's cache
    shell.run(item.shellSql);
    for (int i = 0; i < repetitions; ++i) {
        const CardListProbe::Opening opening = probe.openList(item.sql, item.params);
        item.ours.add(opening.totalMs());
        item.oursOpen.add(opening.openMs);
        item.oursScreen.add(opening.screenMs);
        item.rows = opening.rows;
        item.shell.add(shell.run(item.shellSql));
        item.shellKeys.add(shell.run(item.shellKeysSql));
    }
}

// "MISSED" in capitals so a failed target stands out in the printed columns.
const char* verdict(bool met) {
    return met ? "ok" : "MISSED";
}

// A failed measurement prints its own line and returns false, so the caller counts it as a missed
// target.
bool printMemory(const char* label, const QString& database, const QString& sql) {
    const std::optional<MemoryProbe::Result> memory = MemoryProbe::measure(database, sql);
    if (!memory) {
        std::printf("%-22s could not be measured\n", label);
        return false;
    }
    const bool met = memory->afterMb < kMemoryTargetMb;
    std::printf("%-22s %8s %14.1f MB resident (%.1f MB before opening, peak %.1f MB); < %.0f MB? %s\n", label,
                "", memory->afterMb, memory->beforeMb, memory->peakMb, kMemoryTargetMb, verdict(met));
    return met;
}

// f.: the quick search keystroke by keystroke, with the in-memory copy and with the engine alone.
bool measureKeystrokes(DbConnection& connection, CardListProbe& probe, int runs, bool pinyinOnly) {
    // readCopy runs between the two resident-set readings, so their difference is the growth
    // caused by reading the copy.
    KeystrokeProbe keystrokes(connection, probe);
    const double beforeMb = ProcessMemory::residentMb();
    const double readMs = keystrokes.readCopy();
    const double afterMb = ProcessMemory::residentMb();
    // Table bytes converted to mebibytes (1024 x 1024), the same unit as the target.
    const double copyMb =
        static_cast<double>(keystrokes.copy().snapshot()->table().bytes()) / (1024.0 * 1024.0);
    const bool memoryMet = copyMb <= kCopyTargetMb && afterMb - beforeMb <= kCopyTargetMb;
    std::printf(
        "\nf. quick search keystrokes, %d runs each after one warm-up; keystroke until the list's keys "
        "and first %d rows are read\n",
        runs, CardListProbe::kScreenRows);
    std::printf("copy of Name and Company: read in %.0f ms on a worker thread; holds %.1f MB, resident set "
                "%.1f -> %.1f MB (+%.1f MB); <= %.0f MB? %s\n",
                readMs, copyMb, beforeMb, afterMb, afterMb - beforeMb, kCopyTargetMb, verdict(memoryMet));
    const KeystrokeCase cases[] = {
        {"one Chinese character", QStringLiteral("Name"), {QStringLiteral("王")}},
        {"two characters", QStringLiteral("Name"), {QStringLiteral("王伟")}},
        {"ASCII, mixed case", QStringLiteral("Name"), {QStringLiteral("aN")}},
        {"'%' pattern", QStringLiteral("Name"), {QStringLiteral("王%伟")}},
        {"'_' pattern", QStringLiteral("Name"), {QStringLiteral("王_伟")}},
        {"no match", QStringLiteral("Name"), {QStringLiteral("没有此人")}},
        {"name typed key by key",
         QStringLiteral("Name"),
         {QStringLiteral("王"), QStringLiteral("王晓"), QStringLiteral("王晓明")}},
        {"company, Chinese", QStringLiteral("Company"), {QStringLiteral("有限公司")}},
        {"company, ASCII", QStringLiteral("Company"), {QStringLiteral("co., LTD")}},
        {"company, '%', most rows", QStringLiteral("Company"), {QStringLiteral("有%司")}},
        {"company, '_', most rows", QStringLiteral("Company"), {QStringLiteral("有_公司")}},
        {"empty box", QStringLiteral("Name"), {QString()}},
        {"pinyin, two initials", QStringLiteral("Name"), {QStringLiteral("wx")}, true},
        {"pinyin, three initials", QStringLiteral("Name"), {QStringLiteral("wxm")}, true},
        {"pinyin, full name", QStringLiteral("Name"), {QStringLiteral("wangxiaoming")}, true},
        {"pinyin, mixed", QStringLiteral("Name"), {QStringLiteral("wangxm")}, true},
        {"pinyin, typed key by key",
         QStringLiteral("Name"),
         {QStringLiteral("w"), QStringLiteral("wa"), QStringLiteral("wan"), QStringLiteral("wang"),
          QStringLiteral("wangx")},
         true},
        {"pinyin, no match", QStringLiteral("Name"), {QStringLiteral("xqzv")}, true},
        {"pinyin, company", QStringLiteral("Company"), {QStringLiteral("yxgs")}, true},
        {"pinyin, company, full", QStringLiteral("Company"), {QStringLiteral("youxiangongsi")}, true},
    };
    // Columns left of the second bar belong to the search on the copy, the two after it to the
    // engine alone.
    std::printf("%-24s %-9s %8s | %9s %9s %9s %-6s | %9s %9s\n", "case", "text", "rows", "copy med", "p95",
                "UI busy", "frame?", "engine", "p95");
    std::printf("%s\n", QByteArray(110, '-').constData());
    bool allMet = memoryMet;
    // Zero means not yet sampled; the first pinyin case takes the reading just before it runs, so
    // later growth is charged to pinyin alone.
    double pinyinBeforeMb = 0;
    for (const KeystrokeCase& item : cases) {
        if (pinyinOnly && !item.pinyin)
            continue;
        if (item.pinyin && pinyinBeforeMb == 0)
            pinyinBeforeMb = ProcessMemory::residentMb();
        // Pools the samples of every text in a case, so a typed-key-by-key case is judged on all
        // its keystrokes together; rows keeps the last text's count.
        KeystrokeProbe::Timing all;
        for (const QString& text : item.texts) {
            KeystrokeProbe::Timing timing;
            keystrokes.measure(item.column, text, runs, timing, item.pinyin);
            for (double value : timing.copy.values())
                all.copy.add(value);
            for (double value : timing.copyBusy.values())
                all.copyBusy.add(value);
            for (double value : timing.engine.values())
                all.engine.add(value);
            all.rows = timing.rows;
            if (item.texts.size() > 1)
                std::printf("  %-22s %-9s %8d | %9.2f %9.2f %9.2f %-6s | %9.1f %9.1f\n", "",
                            qUtf8Printable(text), timing.rows, timing.copy.median(),
                            timing.copy.percentile(0.95), timing.copyBusy.median(), "",
                            timing.engine.median(), timing.engine.percentile(0.95));
        }
        // Example: median 12 ms and p95 40 ms misses, since 40 > 33. Pinyin cases must also keep
        // the interface-thread part's median at or below 2 ms.
        const bool met = all.copy.median() <= kFrameMs && all.copy.percentile(0.95) <= kLateFrameMs &&
                         (!item.pinyin || all.copyBusy.median() <= kPinyinBusyMs);
        allMet = allMet && met;
        std::printf("%-24s %-9s %8d | %9.2f %9.2f %9.2f %-6s | %9.1f %9.1f\n", item.label,
                    item.texts.size() > 1 ? "(all)" : qUtf8Printable(item.texts.first()), all.rows,
                    all.copy.median(), all.copy.percentile(0.95), all.copyBusy.median(), verdict(met),
                    all.engine.median(), all.engine.percentile(0.95));
        std::fflush(stdout);
    }
    // The pinyin search keeps the start letters of each card's texts in the copy (read with it);
    // its table is compiled in, and each typed text works out a few hundred kilobytes of its own.
    const double lettersMb =
        static_cast<double>(keystrokes.copy().snapshot()->table().pinyinBytes()) / (1024.0 * 1024.0);
    const double pinyinAfterMb = ProcessMemory::residentMb();
    // Example: 8 MB of letters plus 10 MB of growth over the pinyin cases is 18 MB, within the 40
    // MB target.
    const double pinyinMb = lettersMb + pinyinAfterMb - pinyinBeforeMb;
    const bool pinyinMemoryMet = pinyinMb <= kPinyinTargetMb;
    allMet = allMet && pinyinMemoryMet;
    std::printf("pinyin: %.1f MB of start letters in the copy, resident set %.1f -> %.1f MB over its cases "
                "(+%.1f MB); %.1f MB <= %.0f MB? %s\n",
                lettersMb, pinyinBeforeMb, pinyinAfterMb, pinyinAfterMb - pinyinBeforeMb, pinyinMb,
                kPinyinTargetMb, verdict(pinyinMemoryMet));
    std::printf(
        "copy = the search on the copy off the interface thread, then the keys opened in the list; "
        "UI busy = the part of it on the interface thread (start, open, first screen);\n"
        "engine = the statement run by the engine alone (open() and the first screen), for comparison. "
        "Target: median <= %.0f ms, p95 <= %.0f ms (pinyin: UI busy <= %.0f ms); the search uses %d "
        "threads\n",
        kFrameMs, kLateFrameMs, kPinyinBusyMs, CardSearch::scanThreads());
    return allMet;
}

// Returns false on an unknown option, a value that is not a whole number of at least 1, or an
// extra path. A number option given last with no value falls through to the final branch and
// fails, because it starts with '-'.
bool parse(const QStringList& args, Settings& settings) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if ((arg == QLatin1String("--repetitions") || arg == QLatin1String("--cards") ||
             arg == QLatin1String("--keystrokes")) &&
            i + 1 < args.size()) {
            bool ok = false;
            const int value = args.at(++i).toInt(&ok);
            if (!ok || value < 1)
                return false;
            (arg == QLatin1String("--cards")        ? settings.cards
             : arg == QLatin1String("--keystrokes") ? settings.keystrokes
                                                    : settings.repetitions) = value;
        } else if (arg == QLatin1String("--keystrokes-only")) {
            settings.keystrokesOnly = true;
        } else if (arg == QLatin1String("--pinyin-only")) {
            settings.keystrokesOnly = true;
            settings.pinyinOnly = true;
        } else if (arg == QLatin1String("--startup")) {
            settings.startup = true;
        } else if (!arg.startsWith(QLatin1Char('-')) && settings.startup &&
                   settings.startupDatabases.size() < 2) {
            settings.startupDatabases.append(arg);
        } else if (!arg.startsWith(QLatin1Char('-')) && settings.database.isEmpty()) {
            settings.database = arg;
        } else {
            return false;
        }
    }
    // One startup database alone is rejected; none or both are accepted.
    return settings.startupDatabases.isEmpty() || settings.startupDatabases.size() == 2;
}

// The first three space-separated fields of /proc/loadavg are the 1, 5 and 15 minute averages.
QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2)
                                          : QStringLiteral("unknown");
}

// g.: Enter at the login until the main window lists every card, on a small and a large database
// side by side, each in a fresh process.
int runStartup(const Settings& settings) {
    // Each database is generated only when no paths were given on the command line.
    const QStringList databases =
        settings.startupDatabases.isEmpty()
            ? QStringList{BenchDatabase::ensure(10000), BenchDatabase::ensure(1000000)}
            : settings.startupDatabases;
    std::printf(
        "g. Enter at the login to the listed main window, %d runs each after one warm-up, each run a new "
        "data module and main window in one process per database\n",
        settings.repetitions);
    std::printf("load average before: %s\n", qUtf8Printable(loadAverage()));
    std::printf("%-40s %9s | %9s %9s %9s %9s %-6s | %s\n", "database", "cards", "median", "p95", "min", "max",
                "<=100?", "copy still reading after, median ms");
    std::printf("%s\n", QByteArray(120, '-').constData());
    bool allMet = true;
    for (const QString& database : databases) {
        // StartupProbe runs each database in its own process; an empty result counts as a miss.
        const std::optional<StartupProbe::Result> result =
            StartupProbe::measure(database, settings.repetitions);
        if (!result) {
            std::printf("%-40s could not be measured\n", qUtf8Printable(QFileInfo(database).fileName()));
            allMet = false;
            continue;
        }
        // Only the median of Enter-to-list is held to 100 ms; p95, min and max are printed for
        // reference.
        const bool met = result->enterToList.median() <= 100.0;
        allMet = allMet && met;
        std::printf("%-40s %9d | %9.1f %9.1f %9.1f %9.1f %-6s | %.0f\n",
                    qUtf8Printable(QFileInfo(database).fileName()), result->rows,
                    result->enterToList.median(), result->enterToList.percentile(0.95),
                    result->enterToList.minimum(), result->enterToList.maximum(), verdict(met),
                    result->copyReading.median());
        std::fflush(stdout);
    }
    std::printf("load average after: %s\n", qUtf8Printable(loadAverage()));
    std::printf("\n%s\n", allMet ? "all targets met" : "some targets MISSED");
    return 0;
}

// --startup skips the single-database path entirely, so db-path and --cards are not used with it.
int run(const Settings& settings) {
    if (settings.startup)
        return runStartup(settings);
    const QString database =
        settings.database.isEmpty() ? BenchDatabase::ensure(settings.cards) : settings.database;
    // Thrown as AppError, which main reports as an error with exit code 1.
    if (!QFileInfo::exists(database))
        throw AppError(database + QStringLiteral(" does not exist"));
    DbConnection connection(database);
    connection.open(); // the program's connection is open from the login on
    const ShellQuery shell(database);
    CardListProbe probe(connection);

    const ClassTree classes = ClassTree::load(connection.database());
    // A result of 0 or less means no class was chosen; the subtree then falls back to the single
    // key 0, so every class statement stays well-formed.
    const int classId = classes.topLevelWithDescendants(3);
    // The subtree includes classId itself, which is why the closing note prints size minus one as
    // descendants.
    const std::vector<int> subtree = classId > 0 ? classes.subtree(classId) : std::vector<int>{0};
    const QString allSql = QStringLiteral("select * from NameCard order by ID");
    const QString classSql = QStringLiteral("select * from NameCard where Class in (") + joinedKeys(subtree) +
                             QStringLiteral(") order by ID");
    // The same keys as a JSON array, e.g. "[3,7,9]", bound to :classes for our run.
    const QString keyArray = QLatin1Char('[') + joinedKeys(subtree) + QLatin1Char(']');
    const QString jsonSql = QStringLiteral("select * from NameCard where Class in (select value from "
                                           "json_each(:classes)) order by ID");
    // The shell cannot bind parameters, so its version writes the array in quotes where :classes
    // stood.
    const QString jsonShellSql = QString(jsonSql).replace(QStringLiteral(":classes"),
                                                          QLatin1Char('\'') + keyArray + QLatin1Char('\''));
    const QString treeSql = QStringLiteral("select * from NameCard where ") +
                            recursiveClassCondition(classId) + QStringLiteral(" order by ID");
    const QString searchSql = QStringLiteral("select * from NameCard where Name Like :p order by ID");
    // The shell statement for case c. writes this same pattern in literally; both must change
    // together.
    const QString searchText = QStringLiteral("%王%");

    std::printf("Card list benchmark: %s (%.1f MB)\n", qUtf8Printable(database),
                static_cast<double>(QFileInfo(database).size()) / (1024.0 * 1024.0));
    std::printf("machine: %d cores, %s; Qt %s, engine %s in-process, shell %s\n", QThread::idealThreadCount(),
                qUtf8Printable(cpuModel()), qVersion(), qUtf8Printable(engineVersion(connection)),
                qUtf8Printable(shell.version().section(QLatin1Char(' '), 0, 0)));
    std::printf("each time is the median of %d runs after one warm-up run; ours = SqlDataset::open() + "
                "first %d rows x 11 grid columns\n\n",
                settings.repetitions, CardListProbe::kScreenRows);
    std::fflush(stdout);
    // Keystrokes alone: the list cases, scrolling and memory checks are skipped.
    if (settings.keystrokesOnly) {
        const bool met = measureKeystrokes(connection, probe, settings.keystrokes, settings.pinyinOnly);
        std::printf("\n%s\n", met ? "all targets met" : "some targets MISSED");
        return 0;
    }

    ListCase cases[] = {
        listCase("a. all cards", allSql, allSql),
        listCase("b. class, key list", classSql, classSql),
        listCase("b2. class, json_each", jsonSql, jsonShellSql, {{QStringLiteral(":classes"), keyArray}}),
        listCase("b3. class, recursive", treeSql, treeSql),
        listCase("c. quick search", searchSql,
                 QStringLiteral("select * from NameCard where Name Like '%王%' order by ID"),
                 {{QStringLiteral(":p"), searchText}}),
    };
    for (ListCase& item : cases)
        measure(item, probe, shell, settings.repetitions);

    // Time of a trivial shell statement, printed so the shell's own process start-up can be read
    // off every shell time.
    Samples startup;
    for (int i = 0; i < settings.repetitions; ++i)
        startup.add(shell.run(QStringLiteral("select 1")));

    Samples middle, end;
    // Runs repetitions plus one times; the i == 0 results are dropped as warm-up.
    for (int i = 0; i <= settings.repetitions; ++i) { // the first run warms up
        const auto dataset = probe.openUntimed(allSql);
        const int total = dataset->recordCount();
        // Half the record count: with 1,000,000 cards that is row 500000, the row the printed
        // label names for any size.
        const double atMiddle = probe.timeScreen(*dataset, total / 2);
        // Starts one screen before the end so the screen's last row is the list's last row.
        const double atEnd = probe.timeScreen(*dataset, total - CardListProbe::kScreenRows);
        if (i > 0) {
            middle.add(atMiddle);
            end.add(atEnd);
        }
    }

    std::printf("%-22s %8s %5s %9s %9s %9s %9s %6s %-6s | %11s\n", "case", "rows", "read", "ours ms", "(open",
                "+screen)", "shell ms", "ratio", "<=1.2?", "shell keys");
    std::printf("%s\n", QByteArray(110, '-').constData());
    bool allMet = true;
    for (const ListCase& item : cases) {
        // Example: ours 120 ms against shell 100 ms gives 1.20, which still meets the 1.2 target.
        const double ratio = item.ours.median() / item.shell.median();
        // Whether SqlDataset reads row keys and fetches rows on demand or reads the whole result,
        // as the read column shows.
        const bool keyed = StatementShape::parse(item.sql).keyed;
        allMet = allMet && ratio <= kRatioTarget;
        std::printf("%-22s %8d %5s %9.1f %9.1f %9.2f %9.1f %6.2f %-6s | %8.1f ms\n", item.label, item.rows,
                    keyed ? "keys" : "whole", item.ours.median(), item.oursOpen.median(),
                    item.oursScreen.median(), item.shell.median(), ratio, verdict(ratio <= kRatioTarget),
                    item.shellKeys.median());
    }
    std::printf("%-22s %8d %5s %9.2f\n", "d. scroll, row 500000", CardListProbe::kScreenRows, "",
                middle.median());
    std::printf("%-22s %8d %5s %9.2f\n", "d. scroll, last row", CardListProbe::kScreenRows, "", end.median());
    // printMemory comes before && allMet so it always runs, even after an earlier miss.
    allMet = printMemory("e. memory, all cards", database, allSql) && allMet;
    allMet = printMemory("e2. memory, b3", database, treeSql) && allMet;
    // Same order as above: the keystroke cases run whatever allMet already holds.
    allMet = measureKeystrokes(connection, probe, settings.keystrokes, settings.pinyinOnly) && allMet;

    std::printf("\nspread over the runs, min..max ms:\n");
    for (const ListCase& item : cases)
        std::printf("  %-20s ours %.1f..%.1f   shell %.1f..%.1f   shell keys %.1f..%.1f\n", item.label,
                    item.ours.minimum(), item.ours.maximum(), item.shell.minimum(), item.shell.maximum(),
                    item.shellKeys.minimum(), item.shellKeys.maximum());
    // classes.node is only looked up when a class was chosen; otherwise "-" is printed.
    std::printf("\nb. = class %d \"%s\" and its %d descendants, as a list of %d keys in the statement\n",
                classId, classId > 0 ? qUtf8Printable(classes.node(classId).name) : "-",
                static_cast<int>(subtree.size()) - 1, static_cast<int>(subtree.size()));
    std::printf("b2. = the same keys as one JSON array parameter (json_each), as the main window filters\n");
    std::printf(
        "b3. = the same classes collected by the engine (with recursive ...), the class tree's condition\n");
    std::printf("c. = Name Like '%s', one keystroke of the quick search\n", qUtf8Printable(searchText));
    std::printf(
        "read: keys = SqlDataset reads the row keys and rows on demand; whole = it reads every row\n");
    std::printf("shell keys = the shell running the row-key statement (select rowid ...), for reference\n");
    std::printf("shell start-up alone (select 1): %.1f ms, included in every shell time\n", startup.median());
    std::printf("characters read from the grid columns: %lld\n",
                static_cast<long long>(probe.charactersRead()));
    std::printf("\n%s\n", allMet ? "all targets met" : "some targets MISSED");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Checked on the raw argv before any QCoreApplication exists, so the start-up child builds its
    // own application state.
    if (argc == 4 && qstrcmp(argv[1], StartupProbe::childFlag()) == 0)
        return StartupProbe::runChild(argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        // The memory child is recognised after the application is set up, by its flag followed by
        // exactly two arguments.
        if (args.size() == 3 && args.at(0) == QLatin1String(MemoryProbe::childFlag()))
            return MemoryProbe::runChild(args.at(1), args.at(2));
        Settings settings;
        if (!parse(args, settings)) {
            std::fputs(
                "usage: list_benchmark [db-path] [--repetitions N] [--cards N] [--keystrokes N] "
                "[--keystrokes-only] [--pinyin-only]\n       list_benchmark --startup [small-db large-db] "
                "[--repetitions N]\n",
                stderr);
            // Usage errors exit with 2, failures caught below with 1, and every completed run with
            // 0.
            return 2;
        }
        return run(settings);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "list_benchmark: %s\n", error.what());
        return 1;
    }
}
