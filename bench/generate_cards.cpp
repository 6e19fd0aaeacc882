// generate_cards <db-path> <cards> [classes=50] [--classes-tree <classes>]
//
// Makes a new card database filled with made-up cards. With --classes-tree the class tree has the
// given number of classes, of which class 1 has 5,000 descendants (or half the tree when smaller).

#include "AppError.h"
#include "CardGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBigSubtree = 5000;

int usage() {
    std::fputs("usage: generate_cards <db-path> <cards> [classes=50] [--classes-tree <classes>]\n", stderr);
    return 2;
}

bool toCount(const QString& text, int& count) {
    bool ok = false;
    count = text.toInt(&ok);
    return ok && count >= 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList positional;
    zanvoro::bench::CardGenerator::Options options;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--classes-tree")) {
            if (i + 1 >= args.size() || !toCount(args.at(i + 1), options.classes))
                return usage();
            options.bigSubtree = std::min(kBigSubtree, options.classes / 2);
            ++i;
        } else {
            positional.append(args.at(i));
        }
    }
    if (positional.size() < 2 || positional.size() > 3 || !toCount(positional.at(1), options.cards))
        return usage();
    if (positional.size() == 3 && (options.bigSubtree > 0 || !toCount(positional.at(2), options.classes)))
        return usage();

    QElapsedTimer timer;
    timer.start();
    try {
        zanvoro::bench::CardGenerator(options).createDatabase(positional.at(0));
    } catch (const zanvoro::AppError& error) {
        std::fprintf(stderr, "generate_cards: %s\n", error.what());
        return 1;
    }
    std::printf("%d cards, %d classes written to %s in %.1f s\n", options.cards, options.classes,
                qUtf8Printable(positional.at(0)), static_cast<double>(timer.elapsed()) / 1000.0);
    return 0;
}
