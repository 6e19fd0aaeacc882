// A card out to a vCard and back: every field, class and dated note comes back.
#include "AwkwardCards.h"
#include "CardToVCard.h"
#include "CardUid.h"
#include "CardsCoreData.h"
#include "NoteDate.h"
#include "VCardToCard.h"
#include "VCardWriter.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

// The placeholder that imported empty fields hold; the export must never write it.
const QString kNone = QStringLiteral("无");

// What the card is after an import: an empty field holds "无", as the new-card dialog stores it.
CardRecord asImported(CardRecord c) {
    // Each text column is reached through its pointer to member. Every empty one except the name
    // becomes kNone, so the name stays empty.
    for (const CardRecord::Column& column : CardRecord::textColumns())
        if ((c.*column.field).isEmpty() && column.field != &CardRecord::name)
            c.*column.field = kNone;
    return c;
}

// Writes into an in-memory buffer, giving the cards the numbers 1, 2, … of identity "db" in list
// order. The card at index i therefore carries the UID of number i + 1.
QByteArray exportCards(const QList<CardRecord>& cards, VCardVersion version) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    VCardWriter writer(buffer, version);
    int id = 0;
    for (const CardRecord& c : cards)
        CardToVCard::write(writer, c, CardUid::of(QStringLiteral("db"), ++id));
    return bytes;
}

} // namespace

// For each version every awkward card is exported, read back and converted. It must equal the
// original with empty fields turned into "无", keep its UID and report no problems. No placeholder
// may appear in the exported bytes.
TEST(CardVCard, EveryFieldClassAndNoteComesBackInBothVersions) {
    const QList<CardRecord> cards = awkwardCards();
    for (VCardVersion version : {VCardVersion::V40, VCardVersion::V30}) {
        SCOPED_TRACE(version == VCardVersion::V40 ? "4.0" : "3.0");
        const QByteArray bytes = exportCards(cards, version);
        EXPECT_FALSE(bytes.contains("无"));
        const QList<VCard> read = readAll(bytes);
        ASSERT_EQ(read.size(), cards.size());
        for (qsizetype i = 0; i < cards.size(); ++i) {
            SCOPED_TRACE(cards[i].name.toStdString());
            EXPECT_EQ(read[i].version, version);
            const ImportedCard imported = VCardToCard::convert(read[i]);
            EXPECT_EQ(imported.card, asImported(cards[i]));
            EXPECT_EQ(imported.uid, CardUid::of(QStringLiteral("db"), int(i) + 1));
            EXPECT_TRUE(imported.problems.isEmpty())
                << imported.problems.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// The first value of each kind fills the field; later ones go to the remark under a label.
// TEL;TYPE=WORK 2222 takes the telephone, so HOME 1111 and the untyped 3333 follow the existing
// note. CELL 4444 is the mobile, while CELL,WORK 5555 is labelled with both types. With no fax
// line, fax gets the placeholder. The WORK address fills address and zip, and the HOME one is
// written as "家 邮编：1". BDAY and the unknown property appear nowhere in the expected remark.
TEST(CardVCard, FurtherNumbersAndAddressesOfAKindGoToTheRemark) {
    const QList<VCard> read =
        readAll("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李四\r\n"
                "TEL;TYPE=HOME:1111\r\nTEL;TYPE=WORK:2222\r\nTEL:3333\r\n"
                "TEL;TYPE=CELL:4444\r\nTEL;TYPE=CELL,WORK:5555\r\nTEL;TYPE=PAGER:6666\r\n"
                "EMAIL:a@x.cn\r\nEMAIL;TYPE=HOME:b@x.cn\r\nURL:http://a\r\nURL:http://b\r\n"
                "ADR;TYPE=HOME:;;家;;;1;\r\nADR;TYPE=WORK:;;单位;;;2;\r\n"
                "ORG:甲\r\nORG:乙\r\nTITLE:丙\r\nTITLE:丁\r\nNOTE:原有备注\r\n"
                "BDAY:2000-01-01\r\nX-UNKNOWN;FOO=bar:baz\r\nEND:VCARD\r\n");
    ASSERT_EQ(read.size(), 1);
    const CardRecord c = VCardToCard::convert(read[0]).card;
    EXPECT_EQ(c.telephone, QStringLiteral("2222"));
    EXPECT_EQ(c.mobile, QStringLiteral("4444"));
    EXPECT_EQ(c.fax, QStringLiteral("无"));
    EXPECT_EQ(c.email, QStringLiteral("a@x.cn"));
    EXPECT_EQ(c.http, QStringLiteral("http://a"));
    EXPECT_EQ(c.address, QStringLiteral("单位"));
    EXPECT_EQ(c.zip, QStringLiteral("2"));
    EXPECT_EQ(c.company, QStringLiteral("甲"));
    EXPECT_EQ(c.post, QStringLiteral("丙"));
    EXPECT_EQ(c.cardMemo,
              QStringLiteral("原有备注\r\n公司：乙\r\n职称：丁\r\n电话（住宅）：1111\r\n电话：3333\r\n"
                             "电话（手机,工作）：5555\r\n电话（寻呼机）：6666\r\n电子邮件（住宅）：b@x.cn\r\n"
                             "网址：http://b\r\n地址（住宅）：家 邮编：1"));
}

TEST(CardVCard, ACardIsFiledUnderTheFirstPathNamedAndEveryOtherCategoryGoesToTheRemark) {
    struct Case {
        QByteArray lines;
        QStringList path;
        QString memo;
    };
    // In the escape case the C++ literal puts "华东\\/上海" in the vCard. The vCard's "\\" unescapes
    // to one "\", leaving the class path text "华东\/上海", which splits into the single name "华东/上海".
    // Further categories after the first path, even across several CATEGORIES lines, join the
    // remark after any NOTE.
    const Case cases[] = {
        {"CATEGORIES:客户/北京客户\r\n", {QStringLiteral("客户"), QStringLiteral("北京客户")}, kNone},
        {"CATEGORIES:Work,Family\r\n", {QStringLiteral("Work")}, QStringLiteral("其他分类：Family")},
        {"CATEGORIES:Work\r\nNOTE:备注\r\nCATEGORIES:Family, Friends\r\n",
         {QStringLiteral("Work")},
         QStringLiteral("备注\r\n其他分类：Family,Friends")},
        {"CATEGORIES: 客户 / 北京 ,\r\n", {QStringLiteral("客户"), QStringLiteral("北京")}, kNone},
        // A category that names no class files the card nowhere; the next one does.
        {"CATEGORIES:, / ,\r\nCATEGORIES:朋友,同学\r\n",
         {QStringLiteral("朋友")},
         QStringLiteral("其他分类：同学")},
        // A "/" inside a class name, and a "\" that ends one, as the export writes them.
        {"CATEGORIES:客户/华东\\\\/上海/尾\\\\\\\\\r\n",
         {QStringLiteral("客户"), QStringLiteral("华东/上海"), QStringLiteral("尾\\")},
         kNone},
        {"CATEGORIES:客户\\,朋友/a\\;b\r\n", {QStringLiteral("客户,朋友"), QStringLiteral("a;b")}, kNone},
        // A "\" before any other character is the name's own, as in files written before.
        {"CATEGORIES:e\\\\f/g\r\n", {QStringLiteral("e\\f"), QStringLiteral("g")}, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.toStdString());
        const QList<VCard> read =
            readAll("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李四\r\n" + c.lines + "END:VCARD\r\n");
        ASSERT_EQ(read.size(), 1);
        const CardRecord card = VCardToCard::convert(read[0]).card;
        EXPECT_EQ(card.classPath, c.path);
        EXPECT_EQ(card.cardMemo, c.memo);
    }
}

// N is family;given. The Chinese names are joined with no space, while the Latin ones read given
// then family with a space. An empty FN still falls back to N. ORG components are joined by a
// space. With no FN, N or ORG the name stays empty and exactly one problem is reported.
TEST(CardVCard, ANameFromNOrOrgWhenFnIsMissingAndAProblemWhenThereIsNone) {
    struct Case {
        QByteArray lines;
        QString name;
        bool problem;
    };
    const Case cases[] = {
        {"N:诸葛;亮;;;\r\n", QStringLiteral("诸葛亮"), false},
        {"N:Smith;John;;;\r\n", QStringLiteral("John Smith"), false},
        {"FN:\r\nN:Smith;;;;\r\n", QStringLiteral("Smith"), false},
        {"ORG:中国移动;客服\r\nTEL:10086\r\n", QStringLiteral("中国移动 客服"), false},
        {"TEL:10086\r\nEMAIL:a@b.cn\r\n", QString(), true},
    };
    for (const Case& c : cases) {
        const QList<VCard> read = readAll("BEGIN:VCARD\r\nVERSION:3.0\r\n" + c.lines + "END:VCARD\r\n");
        ASSERT_EQ(read.size(), 1);
        const ImportedCard imported = VCardToCard::convert(read[0]);
        EXPECT_EQ(imported.card.name, c.name);
        EXPECT_EQ(imported.problems.size(), c.problem ? 1 : 0);
    }
}

// Basic and extended ISO date-times become "yyyy-MM-dd HH:mm:ss". A trailing Z is dropped with the
// clock time unchanged, and a bare date gets 00:00:00. An impossible date such as 2024-02-30 and
// free text are stored as given. toVCard turns the stored form back into the basic form and leaves
// other text alone.
TEST(CardVCard, NoteDatesInTheFormsOtherProgramsWrite) {
    struct Case {
        QString vcard;
        QString stored;
    };
    const Case cases[] = {
        {QStringLiteral("20240501T093000"), QStringLiteral("2024-05-01 09:30:00")},
        {QStringLiteral("2024-05-01T09:30:00"), QStringLiteral("2024-05-01 09:30:00")},
        {QStringLiteral("2024-05-01T09:30:00Z"), QStringLiteral("2024-05-01 09:30:00")},
        {QStringLiteral("20240501"), QStringLiteral("2024-05-01 00:00:00")},
        {QStringLiteral("2024-02-30"), QStringLiteral("2024-02-30")},
        {QStringLiteral("明天"), QStringLiteral("明天")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteDate::fromVCard(c.vcard), c.stored) << c.vcard.toStdString();
    EXPECT_EQ(NoteDate::toVCard(QStringLiteral("2024-05-01 09:30:00")), QStringLiteral("20240501T093000"));
    EXPECT_EQ(NoteDate::toVCard(QStringLiteral("明天")), QStringLiteral("明天"));
}

// The byte overloads must judge exactly as the QString ones do. The inputs cover empty and blank
// fields, including the ideographic space U+3000 and no-break space, and the placeholder alone,
// padded or doubled. They also include a character outside the BMP, which is two UTF-16 units but
// four UTF-8 bytes. The dates add a trailing newline, impossible days and hours, the T separator,
// full-width digits and non-dates.
TEST(CardVCard, FieldsAndDatesReadAsUtf8AreJudgedAsTheirText) {
    for (const QString& field : {QString(), QStringLiteral(" "), QStringLiteral("无"), QStringLiteral(" 无"),
                                 QStringLiteral("无无"), QStringLiteral("\u3000\u00A0\t\r\n"),
                                 QStringLiteral("\u3000a"), QStringLiteral("𠀋"), QStringLiteral("a")}) {
        SCOPED_TRACE(field.toStdString());
        EXPECT_EQ(CardToVCard::holds(field.toUtf8()), CardToVCard::holds(field));
    }
    for (const QString& date :
         {QStringLiteral("2024-05-01 09:30:00"), QStringLiteral("2024-05-01 09:30:00\n"),
          QStringLiteral("2024-02-30 09:30:00"), QStringLiteral("2024-05-01 24:00:00"),
          QStringLiteral("2024-05-01T09:30:00"), QStringLiteral("２０２４-05-01 09:30:00"),
          QStringLiteral("明天"), QString()}) {
        SCOPED_TRACE(date.toStdString());
        EXPECT_EQ(QString::fromUtf8(NoteDate::toVCard(date.toUtf8())), NoteDate::toVCard(date));
    }
}
