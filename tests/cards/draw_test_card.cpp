// Draws the picture of a business card for the end-to-end scanning scenario:
//   draw_test_card <picture file> <name> <company> <mobile> [scale]
// The card is drawn at 300 dots an inch (times the scale) with the fields as text and the card's QR
// code.
#include "AppFonts.h"
#include "DrawnCards.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the fonts are installed on the application
    const QStringList args = QApplication::arguments();
    const double scale = args.size() == 6 ? args.at(5).toDouble() : 1.0;
    if (args.size() < 5 || args.size() > 6 || scale <= 0) {
        std::fprintf(stderr, "usage: draw_test_card <picture file> <name> <company> <mobile> [scale]\n");
        return 2;
    }
    zanvoro::AppFonts::install();
    zanvoro::CardRecord card;
    card.name = args.at(2);
    card.company = args.at(3);
    card.mobile = args.at(4);
    if (!zanvoro::test::DrawnCards::picture(card, scale).save(args.at(1))) {
        std::fprintf(stderr, "draw_test_card: cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
