// Draws the test cards of the card reading: clean 300 dpi scans, camera-like copies and the card
// each should give, into a folder outside the source tree.
//   make_test_cards <folder> [count] [first]
#include "TestCardSet.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: make_test_cards <folder> [count] [first]\n");
        return 2;
    }
    const QString folder = arguments.at(1);
    const int count = arguments.size() > 2 ? arguments.at(2).toInt() : 40;
    const int first = arguments.size() > 3 ? arguments.at(3).toInt() : 0;
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    for (int number = first; number < first + count; ++number) {
        if (!zanvoro::cardscan::TestCardSet::write(folder, number)) {
            std::fprintf(stderr, "cannot write card %d into %s\n", number, qPrintable(folder));
            return 1;
        }
    }
    std::printf("%d cards in %s\n", count, qPrintable(folder));
    return 0;
}
