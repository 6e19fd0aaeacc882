#include "CardPictureReader.h"
#include "CameraLook.h"
#include "CardPictureFile.h"
#include "DeskPhoto.h"
#include "Landscape.h"
#include "ScanPrinters.h"
#include "TempDir.h"
#include "TestCardPainter.h"
#include "TestCardSet.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zanvoro {
namespace {

using cardscan::CardLanguage;
using cardscan::CardLayout;
using cardscan::TestCardContent;
using cardscan::TestCardPainter;

// One reader for all the tests: loading the engines takes a while.
CardPictureReader& reader() {
    static CardPictureReader shared;
    return shared;
}

// The card read is the card drawn, with no error: every field the same but the remark, which must
// hold as many lines (the English side a line each, its letters as well as the engine reads them).
void expectCardRead(const CardScanResult& result, const CardRecord& expected, const char* what) {
    EXPECT_EQ(result.error, QString()) << what;
    const auto lines = [](const CardRecord& card) {
        return card.cardMemo.split(QStringLiteral("\r\n")).size();
    };
    EXPECT_EQ(lines(result.card), lines(expected)) << what << ": " << result.card.cardMemo.toStdString();
    CardRecord fields = result.card;
    fields.cardMemo = expected.cardMemo;
    EXPECT_EQ(fields, expected) << what;
}

struct DrawnCase {
    const char* what;
    CardLayout layout;
    CardLanguage language;
    bool qrCode;
    std::uint32_t seed;
};

class DrawnCards : public ::testing::TestWithParam<DrawnCase> {};

// A clean scan of a drawn card gives the card it shows, every field.
TEST_P(DrawnCards, AreReadWhole) {
    const DrawnCase& c = GetParam();
    const TestCardContent content = TestCardContent::make(c.seed, c.language, c.layout, c.qrCode);
    const CardScanResult result = reader().read(TestCardPainter::paint(content, c.seed));
    expectCardRead(result, content.expected, c.what);
    EXPECT_EQ(result.codeRead, c.qrCode) << c.what;
    EXPECT_FALSE(result.picture.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DrawnCards,
    ::testing::Values(
        DrawnCase{"classic, Chinese", CardLayout::Classic, CardLanguage::Chinese, false, 11},
        DrawnCase{"centred, English", CardLayout::Centred, CardLanguage::English, false, 12},
        DrawnCase{"two columns, both languages", CardLayout::TwoColumns, CardLanguage::Both, false, 13},
        DrawnCase{"set top to bottom, Chinese", CardLayout::Vertical, CardLanguage::Chinese, false, 14},
        DrawnCase{"classic, both languages, with a QR code", CardLayout::Classic, CardLanguage::Both, true,
                  15}));

struct SetCase {
    const char* what;
    int number; // of the test card set
};

class CardsOfTheSet : public ::testing::TestWithParam<SetCase> {};

// Cards of the test set whose large name the engine misread among the other lines.
TEST_P(CardsOfTheSet, AreReadWhole) {
    const SetCase& c = GetParam();
    const TestCardContent content = cardscan::TestCardSet::card(c.number);
    expectCardRead(reader().read(cardscan::TestCardSet::clean(c.number)), content.expected, c.what);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CardsOfTheSet,
    ::testing::Values(
        SetCase{"centred, Chinese: the name taken for Latin letters", 4},
        SetCase{"classic, both languages: the name cut in two, a label misread", 6},
        SetCase{"classic, English: the name's two words read apart", 28},
        SetCase{"set top to bottom: read across, a character or two a line, sure", 43},
        SetCase{"two columns, Chinese: the company's name read in three overlapping pieces", 37},
        SetCase{"set top to bottom: the name's column laid across read as surely as down", 7003},
        SetCase{"set top to bottom: 总 of the title, two pieces a hairline apart, one character", 7023},
        SetCase{"classic, Chinese: the title beside the name read small, the family name "
                "read right on a less sure reading",
                9030}));

// The large name of a card set top to bottom, which the engines for text set across read as Latin
// letters, is read as Chinese.
TEST(CardPictureReader, TheNameColumnOfACardSetTopToBottomIsReadAsChinese) {
    const int number = 1003; // of the test card set: set top to bottom, in Chinese
    EXPECT_EQ(reader().read(cardscan::TestCardSet::clean(number)).card.name,
              cardscan::TestCardSet::card(number).expected.name);
}

// A line the engine read as Latin letters though it is Chinese (an address after its labels in
// both languages) is read again whole; the English side's large name stays Latin.
TEST(CardPictureReader, ALineTheEngineMuchDoubtedIsReadAgain) {
    const TestCardContent content = cardscan::TestCardSet::card(1009);
    const CardScanResult result = reader().read(cardscan::TestCardSet::clean(1009));
    EXPECT_EQ(result.card.cardMemo, content.expected.cardMemo);
    EXPECT_TRUE(result.card.address.endsWith(content.expected.address.mid(3)))
        << result.card.address.toStdString();
}

// A large name with a character the engines cannot read, which the engine read among the other
// lines as two Latin letters it much doubted, gives way to its reading on its own, doubtful too:
// no scraps go to the remark, and the name has the characters that could be read.
TEST(CardPictureReader, ALargeLineTheEngineReadAsScrapsGivesWayToItsOwnReading) {
    const int number = 7042; // of the test card set: classic, both languages, the name 曾辉鑫
    const TestCardContent content = cardscan::TestCardSet::card(number);
    const CardScanResult result = reader().read(cardscan::TestCardSet::clean(number));
    EXPECT_EQ(result.card.cardMemo, content.expected.cardMemo);
    EXPECT_TRUE(result.card.name.startsWith(content.expected.name.left(2))) << result.card.name.toStdString();
}

// A name and its title on one line, which the engine read as one line it much doubted, are read
// apart though the name's own reading is doubtful too (its family name 龚 is read as another
// character): the title is the title, not the name's last characters with it.
TEST(CardPictureReader, ANameAndItsTitleTheEngineReadAsOneDoubtfulLineAreReadApart) {
    const int number = 9040; // of the test card set: classic, Chinese, 龚健国 办公室主任
    const CardScanResult result = reader().read(cardscan::TestCardSet::clean(number));
    EXPECT_EQ(result.card.post, cardscan::TestCardSet::card(number).expected.post);
    EXPECT_TRUE(result.card.name.endsWith(QStringLiteral("健国"))) << result.card.name.toStdString();
}

TEST(CardPictureReader, ACameraLikeCopyTurnedAndUnevenlyLitGivesTheNameAndNumbers) {
    const TestCardContent content =
        TestCardContent::make(21, CardLanguage::Chinese, CardLayout::Classic, false);
    const QImage photo = cardscan::CameraLook::photograph(TestCardPainter::paint(content, 21), 21);
    const CardScanResult result = reader().read(photo);
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(result.card.name, content.expected.name);
    EXPECT_EQ(result.card.mobile, content.expected.mobile);
    EXPECT_EQ(result.card.email, content.expected.email);
}

// A card photographed on a desk, turned and seen from the side: the card is cut out of the photo
// and laid flat before it is read, and the picture kept is the card alone.
TEST(CardPictureReader, ACardSeenFromTheSideOnADeskIsLaidFlatAndReadWhole) {
    const TestCardContent content =
        TestCardContent::make(72, CardLanguage::Chinese, CardLayout::TwoColumns, false);
    const QImage photo =
        test::photographed(TestCardPainter::paint(content, 72),
                           QPolygonF({{150, 320}, {1180, 130}, {1330, 790}, {250, 960}}), QSize(1500, 1100));
    const CardScanResult result = reader().read(photo);
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(result.card, content.expected);
    EXPECT_LT(result.picture.width(), 1200);
}

// A card printed light on dark paper, scanned or photographed on a light table, is read as a card
// printed dark on light is; the picture kept is the card as it is, dark.
TEST(CardPictureReader, ACardPrintedLightOnDarkPaperIsReadWhole) {
    const TestCardContent content =
        TestCardContent::make(61, CardLanguage::Chinese, CardLayout::Classic, false);
    QImage dark = TestCardPainter::paint(content, 61);
    dark.invertPixels();
    const struct {
        const char* what;
        QImage picture;
    } cases[] = {{"a scan", dark},
                 {"a photo on a white table",
                  test::photographed(dark, QPolygonF({{260, 110}, {1300, 330}, {1168, 953}, {128, 733}}),
                                     QSize(1500, 1100), test::Desk::White)}};
    for (const auto& c : cases) {
        const CardScanResult result = reader().read(c.picture);
        expectCardRead(result, content.expected, c.what);
        EXPECT_LT(result.picture.convertToFormat(QImage::Format_Grayscale8).pixelColor(20, 20).value(), 100)
            << c.what;
    }
}

// A card turned on a table it cannot be told from (white on white, or a checked cloth) is not cut
// out of the photo, but its few lines are still set straight and read.
TEST(CardPictureReader, ACardTurnedOnATableItCannotBeCutFromIsRead) {
    const QPolygonF seen({{260, 110}, {1300, 330}, {1168, 953}, {128, 733}});
    const struct {
        const char* what;
        std::uint32_t seed;
        test::Desk desk;
    } cases[] = {{"a white table", 61, test::Desk::White}, {"a checked cloth", 62, test::Desk::Checked}};
    for (const auto& c : cases) {
        const TestCardContent content =
            TestCardContent::make(c.seed, CardLanguage::Chinese, CardLayout::Classic, false);
        const CardScanResult result = reader().read(
            test::photographed(TestCardPainter::paint(content, c.seed), seen, QSize(1500, 1100), c.desk));
        EXPECT_EQ(result.error, QString()) << c.what;
        EXPECT_EQ(result.card.name, content.expected.name) << c.what;
        EXPECT_EQ(result.card.mobile, content.expected.mobile) << c.what;
        EXPECT_EQ(result.card.telephone, content.expected.telephone) << c.what;
    }
}

struct CodeCase {
    const char* what;
    int card; // of the test card set, which has a QR code on these
    bool photo;
};

class CardsWithACode : public ::testing::TestWithParam<CodeCase> {};

// A card's QR code squeezed into the layout's corner is read from a clean scan and from a
// camera-like copy, where its modules are two or three pixels wide: these codes are not read at a
// first look at the picture as it is, but with another threshold, in the photo before the card is
// laid flat, or twice the size (of the card laid flat or of the photo).
TEST_P(CardsWithACode, AreReadFromTheirCode) {
    const CodeCase& c = GetParam();
    const test::TempDir dir;
    TestCardContent content = cardscan::TestCardSet::card(c.card);
    ASSERT_TRUE(content.qrCode);
    content.squeezedCode = true;
    ASSERT_TRUE(cardscan::TestCardSet::write(dir.path(), c.card, content));
    const CardScanResult result =
        reader().read(c.photo ? cardscan::TestCardSet::photoPath(dir.path(), c.card)
                              : cardscan::TestCardSet::cleanPath(dir.path(), c.card));
    EXPECT_TRUE(result.codeRead) << c.what;
    EXPECT_EQ(result.card.name, content.expected.name) << c.what;
    EXPECT_EQ(result.card.email, content.expected.email) << c.what;
    EXPECT_EQ(result.card.mobile, content.expected.mobile) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Pictures, CardsWithACode,
                         ::testing::Values(CodeCase{"a clean scan read with another threshold", 119, false},
                                           CodeCase{"a photo read before it is laid flat", 195, true},
                                           CodeCase{"a photo read twice the size", 127, true},
                                           CodeCase{"a photo read twice the size before it is laid flat",
                                                    7031, true}));

// A camera-like copy of a card set top to bottom: its columns are told apart though the photo's
// grain specks the gaps between them, and no shadow of the desk along the card's edge is read as
// a stroke at the head of each column.
TEST(CardPictureReader, APhotoOfACardSetTopToBottomIsReadColumnByColumn) {
    const int number = 103; // of the test card set: set top to bottom, in Chinese
    const test::TempDir dir;
    ASSERT_TRUE(cardscan::TestCardSet::write(dir.path(), number));
    const TestCardContent content = cardscan::TestCardSet::card(number);
    ASSERT_EQ(content.layout, CardLayout::Vertical);
    const CardRecord card = reader().read(cardscan::TestCardSet::photoPath(dir.path(), number)).card;
    EXPECT_EQ(card.name, content.expected.name);
    EXPECT_EQ(card.post, content.expected.post);
    EXPECT_EQ(card.telephone, content.expected.telephone);
    EXPECT_EQ(card.mobile, content.expected.mobile);
    EXPECT_EQ(card.zip, content.expected.zip);
}

TEST(CardPictureReader, AnUpsideDownCardIsTurnedUpright) {
    const TestCardContent content =
        TestCardContent::make(31, CardLanguage::Chinese, CardLayout::Centred, false);
    const QImage upsideDown = TestCardPainter::paint(content, 31).transformed(QTransform().rotate(180));
    const CardScanResult result = reader().read(upsideDown);
    EXPECT_EQ(result.card.name, content.expected.name);
    EXPECT_EQ(result.card.telephone, content.expected.telephone);
}

TEST(CardPictureReader, AFileThatIsNoPictureIsRefusedWithItsName) {
    const test::TempDir dir;
    QFile file(dir.file(QStringLiteral("名片.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCARD\r\nFN:Not a picture\r\nEND:VCARD\r\n");
    file.close();
    const CardScanResult result = reader().read(file.fileName());
    EXPECT_TRUE(result.error.contains(QStringLiteral("名片.jpg"))) << result.error.toStdString();
    EXPECT_EQ(result.card, CardRecord());
}

TEST(CardPictureReader, APictureWithoutTextSaysSo) {
    const CardScanResult result = reader().read(test::landscape());
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(result.card, CardRecord());
}

TEST(CardPictureReader, AHugePictureIsScaledDownAndRead) {
    const TestCardContent content =
        TestCardContent::make(41, CardLanguage::Chinese, CardLayout::Classic, false);
    const QImage card = TestCardPainter::paint(content, 41);
    // 9,000 pixels across: more than the image reader takes unscaled.
    const QImage huge =
        card.scaled(9000, 9000 * card.height() / card.width(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const test::TempDir dir;
    const QString path = dir.file(QStringLiteral("huge.jpg"));
    ASSERT_TRUE(huge.save(path, "JPG", 90));
    const CardScanResult result = reader().read(path);
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(result.card.name, content.expected.name);
    EXPECT_LE(qMax(result.picture.width(), result.picture.height()), 2 * CardPictureFile::kLongestSide);
}

TEST(CardPictureReader, ACancelledReadingGivesNothing) {
    const TestCardContent content =
        TestCardContent::make(51, CardLanguage::Chinese, CardLayout::Classic, false);
    int asked = 0;
    const CardScanResult result =
        reader().read(TestCardPainter::paint(content, 51), [&asked] { return ++asked > 1; });
    EXPECT_GT(asked, 1);
    EXPECT_EQ(result.card, CardRecord());
    EXPECT_EQ(result.error, QString());
    EXPECT_TRUE(result.picture.isNull());
}

} // namespace
} // namespace zanvoro
