// Writing vCards: escaping, folding at 75 octets, CR LF.
#include "VCardWriter.h"
#include "AppError.h"
#include "CardToVCard.h"
#include "CardsCoreData.h"
#include "VCardCharset.h"
#include "VCardValue.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

// Each text gets "FN:" in front, is folded, and then the fold is undone by hand. The text is split
// on LF. Every physical line except the last must end in CR, and each continuation loses its
// single leading space. The joined bytes must equal the original line. The cases cover one-, two-,
// three- and four-octet UTF-8 characters, plus a run that begins at an odd octet offset.
TEST(VCardWriter, FoldsAtSeventyFiveOctetsNeverInsideACharacter) {
    const QString cases[] = {
        QString(200, QLatin1Char('a')),
        QString(100, QChar(0x5F20)),                       // three octets each
        QString(QStringLiteral("a𠀋")).repeated(40),       // four octets after one
        QStringLiteral("ab") + QString(60, QChar(0x00E9)), // two octets each, starting at an odd octet
        QString(74, QLatin1Char('x')),                     // "FN:" and 72 more: exactly one line
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray line = (QStringLiteral("FN:") + text).toUtf8();
        const QByteArray folded = VCardWriter::fold(line);
        ASSERT_TRUE(folded.endsWith("\r\n"));
        QByteArray unfolded;
        // chopped(2) drops the final CR LF, so splitting on LF leaves no empty trailing element to
        // misread as a physical line.
        const QList<QByteArray> physical = folded.chopped(2).split('\n');
        for (qsizetype i = 0; i < physical.size(); ++i) {
            QByteArray part = physical[i];
            if (i + 1 < physical.size()) {
                ASSERT_TRUE(part.endsWith('\r'));
                part.chop(1);
            }
            // The length is measured while a continuation still holds its leading space. So a
            // continuation carries at most 74 octets of the original line, and the first line at
            // most 75.
            EXPECT_LE(part.size(), 75);
            // Each physical line is checked as UTF-8 on its own. A fold that cuts through a
            // multi-byte sequence leaves a broken tail on one line and a broken head on the next,
            // and fails here.
            EXPECT_TRUE(VCardCharset::isValidUtf8(part)) << part.toStdString();
            if (i > 0) {
                ASSERT_TRUE(part.startsWith(' '));
                part.remove(0, 1);
            }
            unfolded += part;
        }
        EXPECT_EQ(unfolded, line);
        // Folding must happen exactly when needed: one physical line if and only if the whole line
        // is at most 75 octets. A 200-character run of 'a' is 203 octets and must fold; a short
        // line must not.
        EXPECT_EQ(physical.size() == 1, line.size() <= 75);
    }
}

// escape must put a backslash before semicolon, comma and backslash, and turn CR LF, lone LF and
// lone CR each into backslash-n. A colon, as in the URL case, stays bare. A literal backslash-n in
// the text has its backslash doubled, so it reads back as text and not as a line break.
TEST(VCardWriter, EscapesWhatTheFormatReservesAndReadsItBack) {
    struct Case {
        QString text;
        QString escaped;
    };
    const Case cases[] = {
        {QStringLiteral("a;b,c\\d"), QStringLiteral("a\\;b\\,c\\\\d")},
        {QStringLiteral("one\r\ntwo\nthree\rfour"), QStringLiteral("one\\ntwo\\nthree\\nfour")},
        {QStringLiteral("http://x/?a=1:2"), QStringLiteral("http://x/?a=1:2")},
        {QStringLiteral("\\n is not a line break"), QStringLiteral("\\\\n is not a line break")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VCardValue::escape(c.text), c.escaped);
        // The expected read-back replaces CR LF first and lone CR second, so a CR LF pair becomes
        // one LF rather than two.
        QString back = c.text;
        back.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        EXPECT_EQ(VCardValue::unescape(c.escaped, VCardVersion::V40), back);
    }
}

// One record is written through CardToVCard::write into an in-memory buffer and compared byte for
// byte. The empty fax and http produce no line, and the post 无 produces no TITLE line either. The
// name is split into family and given parts for N, with three empty trailing components. The
// memo's CR LF becomes an escaped \n. The class path is joined with "/" into one CATEGORIES value.
// The note's date and time become a DATE parameter without separators.
TEST(VCardWriter, ACardAsAFourPointZeroVCard) {
    CardRecord card;
    card.name = QStringLiteral("欧阳娜娜");
    card.company = QStringLiteral("理工科技有限公司");
    card.post = QStringLiteral("无");
    card.telephone = QStringLiteral("010-62345678");
    card.mobile = QStringLiteral("13800138000");
    card.fax = QString();
    card.email = QStringLiteral("ouyang@example.com");
    card.http = QStringLiteral("");
    card.address = QStringLiteral("中关村南大街5号");
    card.zip = QStringLiteral("100081");
    card.cardMemo = QStringLiteral("第一行\r\n第二行");
    card.classPath = {QStringLiteral("客户"), QStringLiteral("北京客户")};
    card.notes = {{QStringLiteral("2024-05-01 09:30:00"), QStringLiteral("初次拜访")}};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    VCardWriter writer(buffer, VCardVersion::V40);
    CardToVCard::write(writer, card, QStringLiteral("urn:uuid:0f6cbd4e-58b9-5a04-b1f3-3c6f45cc6d35"));
    EXPECT_EQ(QString::fromUtf8(bytes), QStringLiteral("BEGIN:VCARD\r\n"
                                                       "VERSION:4.0\r\n"
                                                       "FN:欧阳娜娜\r\n"
                                                       "N:欧阳;娜娜;;;\r\n"
                                                       "ORG:理工科技有限公司\r\n"
                                                       "TEL;TYPE=work,voice:010-62345678\r\n"
                                                       "TEL;TYPE=cell:13800138000\r\n"
                                                       "EMAIL;TYPE=work:ouyang@example.com\r\n"
                                                       "ADR;TYPE=work:;;中关村南大街5号;;;100081;\r\n"
                                                       "NOTE:第一行\\n第二行\r\n"
                                                       "CATEGORIES:客户/北京客户\r\n"
                                                       "X-ZANVORO-NOTE;DATE=20240501T093000:初次拜访\r\n"
                                                       "UID:urn:uuid:0f6cbd4e-58b9-5a04-b1f3-3c6f45cc6d35\r\n"
                                                       "END:VCARD\r\n"));
}

TEST(VCardWriter, AFailedWriteIsReportedNotSwallowed) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A read-only QBuffer accepts no writes, so every write the writer attempts fails.
    buffer.open(QIODevice::ReadOnly); // a device that takes no bytes, as a full disk
    // A card goes to the device when it ends; gathered cards when they are flushed.
    VCardWriter writer(buffer, VCardVersion::V40);
    // The writer built without a size must throw AppError from endCard itself, because that is
    // when its bytes reach the device.
    writer.beginCard();
    EXPECT_THROW(writer.endCard(), AppError);
    // With a gathering size of one MiB the card stays in memory, so endCard must not throw; any
    // exception there would fail the test. The error surfaces only when flush pushes the bytes
    // out.
    VCardWriter gathering(buffer, VCardVersion::V40, 1024 * 1024);
    gathering.beginCard();
    gathering.endCard();
    EXPECT_THROW(gathering.flush(), AppError);
}
