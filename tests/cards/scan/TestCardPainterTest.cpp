#include "TestCardPainter.h"
#include "TestCardContent.h"

#include <gtest/gtest.h>

namespace zanvoro {
namespace {

using cardscan::CardLanguage;
using cardscan::CardLayout;
using cardscan::TestCardContent;
using cardscan::TestCardPainter;

// The inked picture columns of a band of columns, over the card's whole height.
QList<int> inkedColumns(const QImage& card, int from, int to) {
    QList<int> inked;
    for (int x = from; x <= to; ++x)
        for (int y = 0; y < card.height(); ++y)
            if (qGray(card.pixel(x, y)) < 160) {
                inked.append(x);
                break;
            }
    return inked;
}

// On a card of two columns a long name and title are set smaller to stay left of the rule: the
// reading cannot be asked to tell a name from the column its letters run into.
TEST(TestCardPainter, ALongNameOnACardOfTwoColumnsStaysLeftOfTheRule) {
    TestCardContent content = TestCardContent::make(5, CardLanguage::English, CardLayout::TwoColumns, false);
    content.name = QStringLiteral("Xiaoming Ouyang-Zhuge");
    content.post = QStringLiteral("Senior Marketing Director");
    const QImage card = TestCardPainter::paint(content, 5);
    const int rule = card.width() * 2 / 5;
    EXPECT_EQ(inkedColumns(card, rule - 24, rule - 6), QList<int>());
}

} // namespace
} // namespace zanvoro
