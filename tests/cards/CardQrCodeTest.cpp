// A card's QR code, read back by zbarimg, a reader this project did not write.
#include "CardQrCode.h"
#include "AppError.h"
#include "CardUid.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanvoro;

namespace {

// The fixed id 12 feeds CardUid::of in the tests. The remark uses a full-width semicolon, and the
// card has one dated note.
CardRecord chineseCard() {
    CardRecord card;
    card.id = 12;
    card.name = QStringLiteral("欧阳娜娜");
    card.company = QStringLiteral("理工科技有限公司");
    card.post = QStringLiteral("总经理");
    card.telephone = QStringLiteral("010-62345678");
    card.mobile = QStringLiteral("13800138000");
    card.fax = QStringLiteral("无");
    card.email = QStringLiteral("ouyang@example.com");
    card.address = QStringLiteral("北京市海淀区中关村南大街5号");
    card.zip = QStringLiteral("100081");
    card.cardMemo = QStringLiteral("老客户；喜欢喝茶");
    card.classPath = {QStringLiteral("客户"), QStringLiteral("北京客户")};
    card.notes = {{QStringLiteral("2024-05-01 09:30:00"), QStringLiteral("初次拜访")}};
    return card;
}

// Returns zbarimg's output, or a text naming the problem when zbarimg is missing or the picture
// cannot be saved, so the failing comparison shows the reason. The raw binary output can be
// compared byte for byte with the encoded vCard.
QByteArray decode(const QImage& image) {
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty())
        return "zbarimg is missing: install zbar-tools (scripts/install-deps --tests)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("card.png"));
    if (!image.save(path))
        return "the picture could not be saved";
    QProcess zbar;
    zbar.start(zbarimg,
               {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), path});
    // If zbarimg does not finish within 60 s, whatever output is there so far is returned.
    zbar.waitForFinished(60000);
    return zbar.readAllStandardOutput();
}

} // namespace

TEST(CardQrCode, ZbarimgReadsTheCardsVCardBack) {
    const CardRecord card = chineseCard();
    const QString uid = CardUid::of(QStringLiteral("db"), card.id);
    const QByteArray text = CardQrCode::text(card, uid);
    EXPECT_TRUE(text.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\n"));
    EXPECT_TRUE(text.contains("NOTE:老客户；喜欢喝茶"));
    EXPECT_FALSE(text.contains("X-ZANVORO-NOTE")); // a phone has no place for dated notes
    const QImage image = CardQrCode::image(card, uid);
    EXPECT_EQ(decode(image), text);
}

TEST(CardQrCode, AQuietZoneAroundModulesLargeEnoughForAScreen) {
    const QImage image = CardQrCode::encode("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nEND:VCARD\r\n");
    // The smallest code of 21 modules and the quiet zone on both sides, eight pixels a module.
    EXPECT_EQ(image.width(), image.height());
    EXPECT_EQ(image.width() % CardQrCode::kModulePixels, 0);
    // For example, with the smallest 21-module code the image must be at least 21 plus both quiet
    // zones, times the pixels per module.
    EXPECT_GE(image.width(), (21 + 2 * CardQrCode::kQuietZone) * CardQrCode::kModulePixels);
    const int quiet = CardQrCode::kQuietZone * CardQrCode::kModulePixels;
    // The image is square, so i runs across the whole side while j covers the quiet band, checking
    // the top, left, bottom and right bands in one pass.
    for (int i = 0; i < image.width(); ++i)
        for (int j = 0; j < quiet; ++j) {
            ASSERT_EQ(qGray(image.pixel(i, j)), 255);
            ASSERT_EQ(qGray(image.pixel(j, i)), 255);
            ASSERT_EQ(qGray(image.pixel(i, image.height() - 1 - j)), 255);
            ASSERT_EQ(qGray(image.pixel(image.width() - 1 - j, i)), 255);
        }
    // The finder pattern's corner module, just inside the quiet zone, is black.
    EXPECT_EQ(qGray(image.pixel(quiet, quiet)), 0);
}

TEST(CardQrCode, ARemarkTooLongForACodeIsLeftOutAndACardTooLongEvenThenIsRefused) {
    CardRecord card = chineseCard();
    card.cardMemo = QString(1500, QChar(0x957F)); // 4,500 octets
    const QString uid = CardUid::of(QStringLiteral("db"), card.id);
    const QByteArray text = CardQrCode::text(card, uid);
    // Only the remark is dropped: the name is still there and the shorter text still decodes.
    EXPECT_FALSE(text.contains("NOTE"));
    EXPECT_TRUE(text.contains("FN:欧阳娜娜"));
    EXPECT_EQ(decode(CardQrCode::image(card, uid)), text);

    // With a long address too, the card no longer fits even without the remark, so image() must
    // throw AppError with the message for a card that is too long.
    card.address = QString(1500, QChar(0x957F));
    try {
        CardQrCode::image(card, uid);
        ADD_FAILURE() << "a code was made";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("名片的内容太多，无法生成二维码！"));
    }
}
