/*
 * Feeds QrCardText::card the bytes of QR codes and checks the card it gives. The inputs are a
 * UTF-8 vCard, a GB18030 MeCard with an escaped separator, a Latin MeCard, and texts that hold no
 * card, which must give an empty optional.
 */
#include "QrCardText.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace zanvoro {
namespace {

TEST(QrCardText, AVCardFillsEveryFieldItHasAndLeavesTheOthersEmpty) {
    const QByteArray vcard =
        QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:王小明\r\nORG:杭州新达科技有限公司\r\n"
                       "TITLE:总经理\r\nTEL;TYPE=CELL:13812345678\r\nEMAIL:wxm@xinda.com\r\n"
                       "END:VCARD\r\n")
            .toUtf8();
    // An empty optional means the code held no card, so a card is required before any field is
    // read.
    const std::optional<CardRecord> card = QrCardText::card(vcard);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name, QStringLiteral("王小明"));
    EXPECT_EQ(card->company, QStringLiteral("杭州新达科技有限公司"));
    EXPECT_EQ(card->post, QStringLiteral("总经理"));
    EXPECT_EQ(card->mobile, QStringLiteral("13812345678"));
    EXPECT_EQ(card->email, QStringLiteral("wxm@xinda.com"));
    EXPECT_EQ(card->telephone, QString()) << "a field the code does not have stays empty, not 无";
    // A code that holds no class leaves the card's class path empty.
    EXPECT_TRUE(card->classPath.isEmpty());
}

TEST(QrCardText, AMeCardInGb18030FillsItsFieldsWithEscapesUndone) {
    // The MeCard is encoded in GB18030, not UTF-8, so its fields come out right only if the card's
    // reading tells the two encodings apart.
    QStringEncoder gb18030("GB18030");
    // In the C++ literal "\\;" is the MeCard escape "\;", a semicolon inside the address rather
    // than the end of the field.
    const QByteArray mecard = gb18030.encode(
        QStringLiteral("MECARD:N:李,娜;TEL:010-62345678;TEL:13912345678;EMAIL:lina@huaxin.cn;"
                       "ADR:北京市海淀区中关村大街1号\\;A座;ORG:华新贸易有限公司;URL:www.huaxin.cn;;"));
    const std::optional<CardRecord> card = QrCardText::card(mecard);
    ASSERT_TRUE(card);
    // N:李,娜 gives 李娜: a Chinese name is joined family name first, with no space.
    EXPECT_EQ(card->name, QStringLiteral("李娜"));
    EXPECT_EQ(card->telephone, QStringLiteral("010-62345678"));
    EXPECT_EQ(card->mobile, QStringLiteral("13912345678"));
    EXPECT_EQ(card->address, QStringLiteral("北京市海淀区中关村大街1号;A座"));
    EXPECT_EQ(card->company, QStringLiteral("华新贸易有限公司"));
    EXPECT_EQ(card->http, QStringLiteral("www.huaxin.cn"));
}

TEST(QrCardText, ALatinMeCardNameIsGivenNameFirst) {
    const std::optional<CardRecord> card = QrCardText::card("MECARD:N:Smith,John;EMAIL:js@example.com;;");
    ASSERT_TRUE(card);
    // N:Smith,John gives "John Smith": a Latin name is turned round, given name first, with a
    // space.
    EXPECT_EQ(card->name, QStringLiteral("John Smith"));
}

TEST(QrCardText, OtherCodesHoldNoCard) {
    EXPECT_FALSE(QrCardText::card("https://www.example.com"));
    // A vCard with no END:VCARD line gives no card, just as a plain link and an empty code do.
    EXPECT_FALSE(QrCardText::card("BEGIN:VCARD\r\nno end"));
    EXPECT_FALSE(QrCardText::card(""));
}

} // namespace
} // namespace zanvoro
