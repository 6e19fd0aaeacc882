// The card reading judged on made-up cards no one tuned it for: each card's clean 300 dpi scan and
// its camera-like copy are read, and per field the share read exactly right is reported, with the
// QR codes read and the time a card takes.
//   cardscan_benchmark [folder] [--cards N] [--photos-only | --clean-only] [--verbose]
// Without a folder the set is drawn into a temporary folder first (make_test_cards draws one to keep).
// Every card of the folder is read, whatever number the set starts at.
#include "AppError.h"
#include "BenchArguments.h"
#include "BenchRunner.h"
#include "CardPictureReader.h"
#include "ProcessorTime.h"
#include "TestCardSet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

using namespace zanvoro;
using namespace zanvoro::cardscan;

namespace {

// Counts for one pass (clean or photo), filled card by card by judge and printed by report.
struct Tally {
    std::map<QString, std::pair<int, int>> fields; // field: right, printed
    int right = 0;
    int printed = 0;
    int extra = 0; // a field filled that the card does not show
    int codes = 0;
    int codesRead = 0;
    int errors = 0;
    double seconds = 0;
    double processorSeconds = 0; // user and system time of all threads
    int cards = 0;
    std::map<QString, std::pair<int, int>> byKind; // layout/language: right, printed
};

// Adds one card's result to the tally: timing and error counts always, code counts only for cards
// carrying a QR code, and for each text column an exact string comparison against the truth.
void judge(Tally& tally, const TestCardContent& truth, const CardScanResult& result, double seconds,
           double processorSeconds, const QString& picture, bool verbose) {
    ++tally.cards;
    tally.seconds += seconds;
    tally.processorSeconds += processorSeconds;
    if (!result.error.isEmpty())
        ++tally.errors;
    if (truth.qrCode) {
        ++tally.codes;
        tally.codesRead += result.codeRead ? 1 : 0;
    }
    const QString kind =
        TestCardSet::layoutName(truth.layout) + QLatin1Char('/') + TestCardSet::languageName(truth.language);
    for (const CardRecord::Column& column : CardRecord::textColumns()) {
        // The column's member pointer picks the same field from the truth and from the reading.
        const QString& expected = truth.expected.*column.field;
        const QString& read = result.card.*column.field;
        // A field the card leaves empty is never counted as printed; reading something there only
        // raises extra.
        if (expected.isEmpty()) {
            if (!read.isEmpty())
                ++tally.extra;
            continue;
        }
        // Only an exact match counts, so one wrong character or space makes the field wrong.
        const bool right = read == expected;
        auto& field = tally.fields[QString::fromLatin1(column.name)];
        field.first += right;
        ++field.second;
        tally.right += right;
        ++tally.printed;
        // The kind key is the layout name, a slash and the language name.
        tally.byKind[kind].first += right;
        ++tally.byKind[kind].second;
        // Line breaks are shown as | so that a multi-line field stays on one output line.
        if (!right && verbose)
            std::printf("  %s %s: expected \"%s\", read \"%s\"\n", qPrintable(QFileInfo(picture).fileName()),
                        column.name,
                        qPrintable(QString(expected).replace(QLatin1Char('\n'), QLatin1Char('|'))),
                        qPrintable(QString(read).replace(QLatin1Char('\n'), QLatin1Char('|'))));
    }
}

// Gives 0 for a field never printed instead of dividing by zero; 37 of 40 gives 92.5.
double share(int right, int all) {
    return all == 0 ? 0 : 100.0 * right / all;
}

void report(const char* title, const Tally& tally) {
    // Averages per card, guarded so that an empty tally prints zeros.
    std::printf("\n%s: %d cards, %.2f s a card (processor time %.2f s a card), %d errors\n", title,
                tally.cards, tally.cards ? tally.seconds / tally.cards : 0.0,
                tally.cards ? tally.processorSeconds / tally.cards : 0.0, tally.errors);
    for (const auto& [field, counts] : tally.fields)
        std::printf("  %-10s %6.1f %%  (%d of %d)\n", qPrintable(field), share(counts.first, counts.second),
                    counts.first, counts.second);
    // The remark's counts are taken out of the totals: with 90 of 100 right overall and the remark
    // 5 of 10, the second figure is 85 of 90, 94.4 %; a tally without CardMemo leaves both figures
    // equal.
    const auto memo = tally.fields.find(QStringLiteral("CardMemo"));
    const int memoRight = memo == tally.fields.end() ? 0 : memo->second.first;
    const int memoAll = memo == tally.fields.end() ? 0 : memo->second.second;
    std::printf("  all fields %6.1f %%  (%d of %d); without the remark %.1f %%\n",
                share(tally.right, tally.printed), tally.right, tally.printed,
                share(tally.right - memoRight, tally.printed - memoAll));
    std::printf("  fields filled that the card does not show: %d\n", tally.extra);
    std::printf("  QR codes read: %d of %d\n", tally.codesRead, tally.codes);
    for (const auto& [kind, counts] : tally.byKind)
        std::printf("  %-22s %6.1f %%\n", qPrintable(kind), share(counts.first, counts.second));
}

} // namespace

int main(int argc, char** argv) {
    const bench::BenchRunner runner(argc, argv, bench::BenchRunner::Application::Widgets);
    bench::BenchArguments args;
    args.cards = 40; // drawn when no folder is given
    bool verbose = false;
    bool photosOnly = false;
    bool cleanOnly = false;
    args.addFlag("--verbose", verbose);
    args.addFlag("--photos-only", photosOnly);
    args.addFlag("--clean-only", cleanOnly);
    if (!runner.parse(args, "[folder] [--cards N] [--photos-only | --clean-only] [--verbose]"))
        return 2;
    return runner.run([&] {
        QString folder = args.path;
        QTemporaryDir drawn;
        // With no folder, cards 0 to cards - 1 are drawn into the temporary folder, which is
        // removed when the lambda ends.
        if (folder.isEmpty()) {
            folder = drawn.path();
            for (int number = 0; number < args.cards; ++number)
                if (!TestCardSet::write(folder, number))
                    throw AppError(QStringLiteral("cannot draw the cards into ") + folder);
        }
        // Times only the reader's construction, before any card is read.
        QElapsedTimer loading;
        loading.start();
        CardPictureReader reader;
        std::printf("engines loaded in %.2f s\n", loading.elapsed() / 1000.0);
        Tally clean;
        Tally photo;
        // Sorted by name, so card-10 comes before card-2; the tallies are sums, so the order shows
        // only in the verbose lines.
        const QStringList truths =
            QDir(folder).entryList({QStringLiteral("card-*.json")}, QDir::Files, QDir::Name);
        for (const QString& truthFile : truths) {
            // Strips the five-character prefix card- and the suffix .json: card-12.json has 12
            // characters, so mid(5, 2) gives 12; a name with no number there gives 0.
            const int number = truthFile.mid(5, truthFile.size() - 10).toInt();
            const std::optional<TestCardContent> truth = TestCardSet::read(QDir(folder).filePath(truthFile));
            // Truth files that cannot be read are skipped and count in neither tally.
            if (!truth)
                continue;
            // Each truth is judged twice, its clean scan into clean and its photo into photo,
            // through a pointer to the tally.
            for (auto [path, tally] : {std::pair{TestCardSet::cleanPath(folder, number), &clean},
                                       std::pair{TestCardSet::photoPath(folder, number), &photo}}) {
                if ((photosOnly && tally == &clean) || (cleanOnly && tally == &photo))
                    continue;
                QElapsedTimer timer;
                timer.start();
                const double processorBefore = bench::processorMilliseconds();
                const CardScanResult result = reader.read(path);
                // Wall time comes in nanoseconds and processor time in milliseconds; both are
                // turned into seconds.
                judge(*tally, *truth, result, timer.nsecsElapsed() / 1e9,
                      (bench::processorMilliseconds() - processorBefore) / 1000.0, path, verbose);
            }
        }
        if (!photosOnly)
            report("clean scans (300 dpi)", clean);
        if (!cleanOnly)
            report("camera-like copies", photo);
    });
}
