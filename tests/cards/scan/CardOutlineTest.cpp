#include "CardOutline.h"
#include "DeskPhoto.h"
#include "Landscape.h"
#include "ScanPrinters.h"
#include "TestCardContent.h"
#include "TestCardPainter.h"

#include <gtest/gtest.h>

namespace zanvoro {
namespace {

using cardscan::CardLanguage;
using cardscan::CardLayout;
using cardscan::TestCardContent;
using cardscan::TestCardPainter;

QImage drawnCard() {
    const TestCardContent content =
        TestCardContent::make(61, CardLanguage::Chinese, CardLayout::Classic, false);
    return TestCardPainter::paint(content, 61);
}

double farthest(const QPolygonF& found, const QPolygonF& expected) {
    double worst = 0;
    for (int i = 0; i < 4; ++i)
        worst = std::max(worst, QLineF(found.at(i), expected.at(i)).length());
    return worst;
}

bool darkNear(const QImage& grey, int x, int y) {
    constexpr int kReach = 4;
    for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const QPoint near(x + dx, y + dy);
            if (grey.rect().contains(near) && grey.constScanLine(near.y())[near.x()] < 110)
                return true;
        }
    return false;
}

struct SeenCase {
    const char* what;
    QPolygonF corners;
};

class CardOnADesk : public ::testing::TestWithParam<SeenCase> {};

// The corners of a card photographed turned and seen from the side are found where the card's
// edges meet, to a few pixels, and the card laid flat is the card drawn.
TEST_P(CardOnADesk, IsFoundAndLaidFlat) {
    const SeenCase& c = GetParam();
    const QImage card = drawnCard();
    const QImage photo = test::photographed(card, c.corners, QSize(1500, 1100));
    const QPolygonF found = CardOutline::corners(photo);
    ASSERT_EQ(found.size(), 4) << c.what;
    EXPECT_LT(farthest(found, c.corners), 6.0) << c.what;

    const QImage flat = CardOutline::flattened(photo, found);
    EXPECT_NEAR(flat.width(), card.width(), card.width() / 10) << c.what;
    EXPECT_NEAR(flat.height(), card.height(), card.height() / 10) << c.what;
    // The card's print lands where it was drawn: near each dark pixel of the card drawn, the
    // flattened card is dark too.
    const QImage drawn = card.scaled(flat.size()).convertToFormat(QImage::Format_Grayscale8);
    int inked = 0;
    int matched = 0;
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x)
            if (drawn.constScanLine(y)[x] < 100) {
                ++inked;
                matched += darkNear(flat, x, y);
            }
    ASSERT_GT(inked, 0);
    EXPECT_GT(matched * 100, inked * 95) << c.what << ": " << matched << " of " << inked;
}

INSTANTIATE_TEST_SUITE_P(
    Views, CardOnADesk,
    ::testing::Values(
        SeenCase{"square on", QPolygonF({{200, 230}, {1263, 230}, {1263, 868}, {200, 868}})},
        SeenCase{"turned 12 degrees", QPolygonF({{260, 110}, {1300, 330}, {1168, 953}, {128, 733}})},
        SeenCase{"seen from below", QPolygonF({{260, 200}, {1240, 200}, {1320, 880}, {180, 880}})},
        SeenCase{"turned back and tilted", QPolygonF({{150, 320}, {1180, 130}, {1330, 790}, {250, 960}})}));

// A card is found where it lies when it stands out from its desk, and otherwise not at all (it is
// read as the photo it is): never cut short nor cut with a piece of the desk.
TEST(CardOutline, NeverCutsACardWrong) {
    QImage dark = drawnCard();
    dark.invertPixels();
    const QPolygonF seen({{260, 110}, {1300, 330}, {1168, 953}, {128, 733}});
    const struct {
        const char* what;
        QImage card;
        test::Desk desk;
        bool standsOut;
    } cases[] = {{"a dark card on a white table", dark, test::Desk::White, true},
                 {"a white card on a white table", drawnCard(), test::Desk::White, false},
                 {"a white card on a checked cloth", drawnCard(), test::Desk::Checked, false},
                 {"a dark card on a checked cloth", dark, test::Desk::Checked, false}};
    for (const auto& c : cases) {
        const QPolygonF found =
            CardOutline::corners(test::photographed(c.card, seen, QSize(1500, 1100), c.desk));
        if (c.standsOut) {
            EXPECT_EQ(found.size(), 4) << c.what;
        }
        if (!found.isEmpty()) {
            EXPECT_LT(farthest(found, seen), 6.0) << c.what << ": " << ::testing::PrintToString(found);
        }
    }
}

// Pictures in which no card stands clear of a desk all round give no corners: they are read as
// they are.
TEST(CardOutline, FindsNoCardWhereNoneStandsClear) {
    const QImage card = drawnCard().convertToFormat(QImage::Format_Grayscale8);
    QImage cutOff = test::photographed(
        drawnCard(), QPolygonF({{500, 200}, {1563, 200}, {1563, 838}, {500, 838}}), QSize(1300, 1100));
    QImage small = test::photographed(
        drawnCard(), QPolygonF({{700, 500}, {850, 500}, {850, 590}, {700, 590}}), QSize(1500, 1100));
    const struct {
        const char* what;
        QImage picture;
    } cases[] = {{"a scan, the card filling the picture", card},
                 {"a card cut off by the picture's edge", cutOff},
                 {"a card far too small to read", small},
                 {"a round sun in a sky", test::landscape().convertToFormat(QImage::Format_Grayscale8)}};
    for (const auto& c : cases)
        EXPECT_TRUE(CardOutline::corners(c.picture).isEmpty()) << c.what;
}

} // namespace
} // namespace zanvoro
