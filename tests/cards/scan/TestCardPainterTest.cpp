#include "TestCardPainter.h"
#include "CardQrCode.h"
#include "CardQrReader.h"
#include "TestCardContent.h"
#include "TestCardSet.h"

#include <QLineF>
#include <gtest/gtest.h>
#include <ostream>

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

struct DenseCode {
    CardLayout layout;
    CardLanguage language;
};

void PrintTo(const DenseCode& code, std::ostream* os) {
    *os << cardscan::TestCardSet::layoutName(code.layout).toStdString() << "/"
        << cardscan::TestCardSet::languageName(code.language).toStdString();
}

class DenseCodes : public ::testing::TestWithParam<DenseCode> {};

// A card's QR code is printed as a designer prints one for a phone's camera: a code that holds a
// long vCard is made larger, so that its modules are at least 0.3 mm (3.5 pixels of the 300 dpi
// scan), and it stays on the card within its margin.
TEST_P(DenseCodes, ArePrintedWithModulesAPhoneResolves) {
    const TestCardContent content = TestCardContent::make(19, GetParam().language, GetParam().layout, true);
    const int modules =
        CardQrCode::image(content.expected, QString(), 1).width() - 2 * CardQrCode::kQuietZone;
    ASSERT_GE(modules, 73); // a dense code: version 14 or more
    const QImage card = TestCardPainter::paint(content, 19);
    const QList<CardQrReader::Code> codes = CardQrReader::read(card);
    ASSERT_EQ(codes.size(), 1);
    const QPolygon& corners = codes.first().corners;
    const double side =
        (QLineF(corners.at(0), corners.at(1)).length() + QLineF(corners.at(1), corners.at(2)).length()) / 2;
    EXPECT_GE(side / modules, 3.4);
    const int margin = 30;
    EXPECT_TRUE(QRect(margin, margin, card.width() - 2 * margin, card.height() - 2 * margin)
                    .contains(corners.boundingRect()));
}

INSTANTIATE_TEST_SUITE_P(Layouts, DenseCodes,
                         ::testing::Values(DenseCode{CardLayout::Centred, CardLanguage::Both},
                                           DenseCode{CardLayout::TwoColumns, CardLanguage::English}));

// A long line of a centred card keeps clear of the QR code in the corner: the code's white quiet
// zone once covered a company name's last words, which the reading was then blamed for missing.
TEST(TestCardPainter, ALongLineOfACentredCardKeepsClearOfTheCode) {
    for (const bool squeezed : {false, true}) {
        TestCardContent content = TestCardContent::make(11, CardLanguage::English, CardLayout::Centred, true);
        content.company = QStringLiteral("Chongqing Shengshi International Trading Co., Ltd.");
        content.squeezedCode = squeezed;
        const QImage card = TestCardPainter::paint(content, 11);
        const QList<CardQrReader::Code> codes = CardQrReader::read(card);
        ASSERT_EQ(codes.size(), 1) << "squeezed " << squeezed;
        // The code's quiet zone is four of its modules; the line ends a clear gap before it.
        const QRect code = codes.first().corners.boundingRect();
        const int modules =
            CardQrCode::image(content.expected, QString(), 1).width() - 2 * CardQrCode::kQuietZone;
        const int quiet = CardQrCode::kQuietZone * code.width() / modules;
        const int left = code.left() - quiet;
        EXPECT_EQ(inkedColumns(card.copy(0, code.top(), card.width(), code.height()), left - 16, left - 1),
                  QList<int>())
            << "squeezed " << squeezed;
    }
}

} // namespace
} // namespace zanvoro
