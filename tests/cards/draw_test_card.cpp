// Draws the picture of a business card for the end-to-end scanning scenarios:
//   draw_test_card <picture file> <name> <company> <mobile> [scale | desk]
// The card is drawn at 300 dots an inch (times the scale) with the fields as text and the card's QR
// code; with "desk", photographed lying on a desk, without its code.
#include "AppFonts.h"
#include "DrawnCards.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the fonts are installed on the application
    const QStringList args = QApplication::arguments();
    const bool onADesk = args.size() == 6 && args.at(5) == QLatin1String("desk");
    const double scale = args.size() == 6 && !onADesk ? args.at(5).toDouble() : 1.0;
    if (args.size() < 5 || args.size() > 6 || scale <= 0) {
        std::fprintf(stderr,
                     "usage: draw_test_card <picture file> <name> <company> <mobile> [scale | desk]\n");
        return 2;
    }
    zanvoro::AppFonts::install();
    zanvoro::CardRecord card;
    card.name = args.at(2);
    card.company = args.at(3);
    card.mobile = args.at(4);
    const QImage picture =
        onADesk ? zanvoro::test::DrawnCards::onADesk(card) : zanvoro::test::DrawnCards::picture(card, scale);
    if (!picture.save(args.at(1))) {
        std::fprintf(stderr, "draw_test_card: cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
