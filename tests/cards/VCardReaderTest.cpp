// Reading vCard files as phones and programs write them, and refusing what is not one.
#include "VCardReader.h"
#include "CardsCoreData.h"
#include "VCardError.h"
#include "VCardToCard.h"
#include "VCardValue.h"

#include <QBuffer>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

// Reads the bytes as one whole input and expects exactly one card. It uses value(0) rather than
// [0], so an empty list gives a default card instead of indexing past the end. A missing FN
// returns a marker string, so the comparison fails instead of dereferencing null.
QString fnOf(const QByteArray& bytes) {
    const QList<VCard> cards = readAll(bytes);
    EXPECT_EQ(cards.size(), 1);
    const VCardProperty* fn = cards.value(0).first(QStringLiteral("FN"));
    return fn ? fn->text() : QStringLiteral("<no FN>");
}

// A device that cannot seek, as a pipe: the reader cannot look at the whole file first.
class PipeDevice : public QIODevice {
public:
    // Opens itself read-only at construction, so the reader can start reading straight away
    // without a separate open call.
    explicit PipeDevice(QByteArray bytes)
        : m_bytes(std::move(bytes)) {
        open(QIODevice::ReadOnly);
    }
    // Reporting a sequential device means the reader cannot seek back or learn the size first. It
    // has to decide how to decode as the bytes arrive.
    bool isSequential() const override { return true; }
    // Counts the bytes not yet handed out plus whatever QIODevice has already buffered internally.
    // Both are needed because the base class may hold bytes it has read but not yet delivered. For
    // example, 10 bytes with m_offset 4 reports 6 plus that buffer.
    qint64 bytesAvailable() const override { return m_bytes.size() - m_offset + QIODevice::bytesAvailable(); }

protected:
    // Copies at most size bytes starting at m_offset and advances the offset. Once every byte has
    // been handed out, n is 0 and the device reports no more data.
    qint64 readData(char* data, qint64 size) override {
        const qint64 n = std::min<qint64>(size, m_bytes.size() - m_offset);
        std::copy_n(m_bytes.constData() + m_offset, n, data);
        m_offset += n;
        return n;
    }
    // Writing is refused with -1, the QIODevice error result, since the device only ever reads.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    // Position of the next byte readData will hand out; it only grows, up to m_bytes.size().
    qint64 m_offset = 0;
};

} // namespace

// Checks card start lines and property lines, seven ADR components, PHOTO marked binary and TEL
// types as a list. The conversion then builds company and address from several components: the
// address is country, then region, then street. A second phone goes into the memo with CRLF
// separators. An absent work phone becomes the placeholder "无", and an escaped semicolon in N
// stays inside one component ("Fang;Li").
TEST(VCardReader, AnOldPhonesExportInGb2312AndBig5QuotedPrintable) {
    const QList<VCard> cards = readFile("phone21_gb2312.vcf");
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0].version, VCardVersion::V21);
    EXPECT_EQ(cards[1].line, 21);
    EXPECT_EQ(cards[2].line, 26);

    const VCardProperty* adr = cards[0].first(QStringLiteral("ADR"));
    ASSERT_NE(adr, nullptr);
    EXPECT_EQ(adr->line, 12);
    EXPECT_EQ(
        adr->parts(),
        (QStringList{QString(), QString(), QStringLiteral("中关村南大街5号理工科技大厦1201室"),
                     QStringLiteral("北京"), QString(), QStringLiteral("100081"), QStringLiteral("中国")}));
    EXPECT_TRUE(cards[0].first(QStringLiteral("PHOTO"))->binary);
    EXPECT_EQ(cards[0].first(QStringLiteral("TEL"))->types(),
              (QStringList{QStringLiteral("cell"), QStringLiteral("pref")}));

    const CardRecord first = VCardToCard::convert(cards[0]).card;
    EXPECT_EQ(first.name, QStringLiteral("欧阳娜娜"));
    EXPECT_EQ(first.company, QStringLiteral("理工科技有限公司 市场部"));
    EXPECT_EQ(first.post, QStringLiteral("经理"));
    EXPECT_EQ(first.mobile, QStringLiteral("13800138000"));
    EXPECT_EQ(first.telephone, QStringLiteral("010-62345678"));
    EXPECT_EQ(first.fax, QStringLiteral("010-62345679"));
    EXPECT_EQ(first.email, QStringLiteral("ouyang@example.com"));
    EXPECT_EQ(first.address, QStringLiteral("中国北京中关村南大街5号理工科技大厦1201室"));
    EXPECT_EQ(first.zip, QStringLiteral("100081"));
    EXPECT_EQ(first.cardMemo, QStringLiteral("第一次见面在广交会\r\n喜欢喝茶\r\n电话（住宅）：010-81234567"));

    const CardRecord second = VCardToCard::convert(cards[1]).card;
    EXPECT_EQ(second.name, QStringLiteral("司馬光"));
    EXPECT_EQ(second.mobile, QStringLiteral("+86 139 1234 5678"));
    EXPECT_EQ(second.telephone, QStringLiteral("无"));

    EXPECT_EQ(
        cards[2].first(QStringLiteral("N"))->parts(),
        (QStringList{QStringLiteral("Wang"), QStringLiteral("Fang;Li"), QString(), QString(), QString()}));
    const CardRecord third = VCardToCard::convert(cards[2]).card;
    EXPECT_EQ(third.name, QStringLiteral("王芳"));
    EXPECT_EQ(third.telephone, QStringLiteral("(021) 5555-0000"));
}

// Covers a 3.0 export whose first TEL carries the group item1, TEL types given as lists, and
// CATEGORIES split into items. The first category becomes classPath, while the extra phone,
// e-mail, home address and other categories are appended to cardMemo. UID is kept and no problems
// are reported.
TEST(VCardReader, AThreePointZeroExportWithGroupsAndTypes) {
    const QList<VCard> cards = readFile("export30_groups.vcf");
    ASSERT_EQ(cards.size(), 1);
    const VCard& card = cards[0];
    const VCardProperty* assistant = card.first(QStringLiteral("TEL"));
    EXPECT_EQ(assistant->group, QStringLiteral("item1"));
    EXPECT_EQ(assistant->types(), QStringList{QStringLiteral("pref")});
    EXPECT_EQ(card.all(QStringLiteral("TEL"))[1]->types(),
              (QStringList{QStringLiteral("work"), QStringLiteral("voice")}));
    EXPECT_EQ(card.all(QStringLiteral("TEL"))[3]->types(),
              (QStringList{QStringLiteral("home"), QStringLiteral("fax")}));
    EXPECT_EQ(card.first(QStringLiteral("CATEGORIES"))->items(),
              (QStringList{QStringLiteral("Work"), QStringLiteral("Science")}));
    EXPECT_EQ(card.first(QStringLiteral("BDAY"))->line, 26);

    const ImportedCard imported = VCardToCard::convert(card);
    const CardRecord& c = imported.card;
    EXPECT_EQ(c.name, QStringLiteral("Dr. John Q. Smith Jr."));
    EXPECT_EQ(c.company, QStringLiteral("Example Corp. Research Lab 4"));
    EXPECT_EQ(c.post, QStringLiteral("Chief Scientist"));
    EXPECT_EQ(c.telephone, QStringLiteral("+1 555 0101"));
    EXPECT_EQ(c.mobile, QStringLiteral("+1 555 0102"));
    EXPECT_EQ(c.fax, QStringLiteral("+1 555 0103"));
    EXPECT_EQ(c.email, QStringLiteral("john@example.com"));
    EXPECT_EQ(c.http, QStringLiteral("https://example.com/~john"));
    EXPECT_EQ(c.address, QStringLiteral("Suite 100, 123 Main Street, Springfield, IL, USA"));
    EXPECT_EQ(c.zip, QStringLiteral("62701"));
    EXPECT_EQ(c.classPath, QStringList{QStringLiteral("Work")});
    EXPECT_EQ(c.cardMemo,
              QStringLiteral("Met at the conference, 2019.\r\nLikes tea; not coffee. A line long enough "
                             "to be folded by its writer, with a backslash \\ kept.\r\n"
                             "电话：+1-555-0100\r\n"
                             "电子邮件（住宅）：JOHN@home.example\r\n"
                             "地址（住宅）：4 Elm Road, Springfield, IL, USA 邮编：62702\r\n"
                             "其他分类：Science"));
    EXPECT_EQ(imported.uid, QStringLiteral("3b1e8f1a-0c52-4d7e-9f55-1f0d6a2c9e11"));
    EXPECT_TRUE(imported.problems.isEmpty());
}

// Covers a 4.0 file that starts with a byte order mark and has a character outside the BMP in the
// name. It checks two category levels in classPath and notes split into time and text pairs. The
// absent fax gets the same placeholder "无" as an absent phone.
TEST(VCardReader, AFourPointZeroFileWithAByteOrderMark) {
    const QList<VCard> cards = readFile("card40.vcf");
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0].version, VCardVersion::V40);
    const ImportedCard imported = VCardToCard::convert(cards[0]);
    const CardRecord& c = imported.card;
    EXPECT_EQ(c.name, QStringLiteral("诸葛亮𠀋"));
    EXPECT_EQ(c.company, QStringLiteral("蜀汉丞相府;军师处"));
    EXPECT_EQ(c.telephone, QStringLiteral("+86-10-6234-5678"));
    EXPECT_EQ(c.mobile, QStringLiteral("+86-139-0000-1111"));
    EXPECT_EQ(c.address, QStringLiteral("中国北京市海淀区中关村大街1号"));
    EXPECT_EQ(c.zip, QStringLiteral("100080"));
    EXPECT_EQ(c.classPath, (QStringList{QStringLiteral("客户"), QStringLiteral("北京客户")}));
    EXPECT_EQ(c.cardMemo, QStringLiteral("备注一\r\n备注二"));
    EXPECT_EQ(
        c.notes,
        (QList<CardNote>{{QStringLiteral("2024-05-01 09:30:00"), QStringLiteral("初次拜访，谈妥合作")},
                         {QStringLiteral("2024-06-12 14:00:00"), QStringLiteral("回访; 带去样品\n第二行")}}));
    EXPECT_EQ(c.fax, QStringLiteral("无"));
    EXPECT_EQ(imported.uid, QStringLiteral("urn:uuid:0f6cbd4e-58b9-5a04-b1f3-3c6f45cc6d35"));
}

TEST(VCardReader, LineEndsFoldingAndCharacterSets) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString fn;
    };
    const QByteArray gbName = QByteArray("\xD5\xC5\xC8\xFD"); // 张三 in GB2312
    const Case cases[] = {
        {"LF line ends", "BEGIN:VCARD\nVERSION:3.0\nFN:张三\nEND:VCARD\n", QStringLiteral("张三")},
        {"no line end after END", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张三\r\nEND:VCARD",
         QStringLiteral("张三")},
        {"folded with a space inside a character's bytes",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:张\xE4\r\n \xB8\x89\r\nEND:VCARD\r\n", QStringLiteral("张三")},
        {"folded with a tab", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jo\r\n\thn\r\nEND:VCARD\r\n",
         QStringLiteral("John")},
        {"a file that is not UTF-8 is GB18030",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:" + gbName + "\r\nEND:VCARD\r\n", QStringLiteral("张三")},
        {"quoted-printable GB2312 without a character set in a file of ASCII",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE:=D5=C5=C8=FD\r\nEND:VCARD\r\n",
         QStringLiteral("张三")},
        {"quoted-printable UTF-8 without a character set",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE:=E5=BC=A0=E4=B8=89\r\nEND:VCARD\r\n",
         QStringLiteral("张三")},
        {"GBK quoted-printable",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=GBK;ENCODING=QUOTED-PRINTABLE:=D5=C5=C8=FD\r\nEND:"
         "VCARD\r\n",
         QStringLiteral("张三")},
        {"GB18030 four-byte character",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=GB18030;QUOTED-PRINTABLE:=95=32=83=37\r\nEND:VCARD\r\n",
         QStringLiteral("𠀋")},
        {"a soft line break in the middle of a character",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=BC=A0=E4=\r\n=B8="
         "89\r\nEND:VCARD\r\n",
         QStringLiteral("张三")},
        {"lower-case hex digits",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:=e5=bc=a0\r\nEND:"
         "VCARD\r\n",
         QStringLiteral("张")},
        {"blank lines between cards and a group on FN",
         "\r\n\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nitem9.FN:A\r\nEND:VCARD\r\n\r\n", QStringLiteral("A")},
        {"escapes of 3.0", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:a\\,b\\;c\\\\d\\ne\\Nf\\x\r\nEND:VCARD\r\n",
         QStringLiteral("a,b;c\\d\ne\nf\\x")},
        {"escapes of 2.1", "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:a\\,b\\;c\\\\d\\ne\r\nEND:VCARD\r\n",
         QStringLiteral("a,b;c\\d\\ne")},
        {"an escaped colon", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:http\\://x\r\nEND:VCARD\r\n",
         QStringLiteral("http://x")},
        {"a quoted parameter value holding a colon",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN;LABEL=\"a:b;c\":Li\r\nEND:VCARD\r\n", QStringLiteral("Li")},
    };
    // SCOPED_TRACE labels any failure with the case's description, since every case runs through
    // the same EXPECT.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fnOf(c.bytes), c.fn);
    }
}

// Because a pipe cannot be looked at whole first, each value's charset is judged on its own. FN is
// valid UTF-8 and reads as UTF-8. The NOTE bytes are not valid UTF-8 and are read as GB18030,
// giving "张" as in the GB case above.
TEST(VCardReader, ADeviceThatCannotSeekJudgesEachValueByItself) {
    const QByteArray bytes = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张三\r\nNOTE:\xD5\xC5\r\nEND:VCARD\r\n";
    PipeDevice pipe(bytes);
    VCardReader reader(pipe);
    const std::optional<VCard> card = reader.next();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->first(QStringLiteral("FN"))->text(), QStringLiteral("张三"));
    EXPECT_EQ(card->first(QStringLiteral("NOTE"))->text(), QStringLiteral("张"));
    // After the only card, next() returns an empty optional rather than throwing.
    EXPECT_FALSE(reader.next());
}

TEST(VCardReader, AUtf8FileLargerThanOneLookStaysUtf8) {
    // The file is judged in pieces of 1 MB: a character split between two pieces is still UTF-8.
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:张三\r\nEND:VCARD\r\n";
    // The prefix is 29 bytes, followed by 1048576 - 29 - 1 - cut x's, so the three UTF-8 bytes of
    // 张 start at offset 1048575 - cut. With cut 0 one byte ends the first MB and two spill over;
    // with cut 1 the split is two and one. With cut 2 the character ends exactly at the 1 MB
    // boundary.
    for (const qsizetype cut : {0, 1, 2}) {
        SCOPED_TRACE(cut);
        QByteArray bytes = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:";
        bytes.append(1024 * 1024 - bytes.size() - 1 - cut, 'x');
        bytes += "\xE5\xBC\xA0\r\nEND:VCARD\r\n" + card;
        const QList<VCard> cards = readAll(bytes);
        ASSERT_EQ(cards.size(), 2);
        EXPECT_TRUE(cards[0].first(QStringLiteral("FN"))->text().endsWith(QStringLiteral("x张")));
        EXPECT_EQ(cards[1].first(QStringLiteral("FN"))->text(), QStringLiteral("张三"));
    }
}

TEST(VCardReader, LinesCutByTheReadsAreWholeWhereverTheCutFalls) {
    // Cards of every length one after the other, over many blocks of the reads: each of their lines,
    // folded lines and soft line breaks among them, meets a block's end at some card.
    QByteArray bytes;
    std::vector<QString> notes;
    for (int i = 0; i < 2000; ++i) {
        // Note lengths run from 0 to 699 ASCII letters plus the 6 UTF-8 bytes of 张三. The letter
        // cycles through a to z so neighbouring cards differ.
        const QByteArray note = QByteArray(i % 700, 'a' + char(i % 26)) + "张三";
        notes.push_back(QString::fromUtf8(note));
        QByteArray folded;
        // Folds every 70 bytes with CRLF and a space, so folds can fall inside a character. For
        // example, i = 66 gives a 72-byte note: the fold after byte 70 splits 三, which is at bytes
        // 69 to 71.
        for (qsizetype at = 0; at < note.size(); at += 70)
            folded += (at == 0 ? "" : "\r\n ") + note.mid(at, 70);
        bytes += "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:" + QByteArray::number(i) + "\r\nNOTE:" + folded +
                 "\r\nTITLE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=BC=A0=\r\n=E4=B8=89\r\nEND:VCARD\r\n";
    }
    // Guards that the data is longer than 768 KiB (3 × 256 KiB), so the reads cross several block
    // ends rather than fitting in one.
    ASSERT_GT(bytes.size(), 3 * 256 * 1024);
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a file");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PipeDevice piped(bytes);
        // The same loop runs over a seekable QBuffer and the non-seeking PipeDevice. The cast
        // gives both branches of the conditional one type. Both devices are built on every pass,
        // but only one is read.
        VCardReader reader(pipe ? static_cast<QIODevice&>(piped) : buffer);
        for (int i = 0; i < 2000; ++i) {
            const std::optional<VCard> card = reader.next();
            // The card index is streamed into the failure message so the first bad card can be
            // found among the 2000.
            ASSERT_TRUE(card) << i;
            ASSERT_EQ(card->first(QStringLiteral("FN"))->text(), QString::number(i));
            ASSERT_EQ(card->first(QStringLiteral("NOTE"))->text(), notes[std::size_t(i)]) << i;
            ASSERT_EQ(card->first(QStringLiteral("TITLE"))->text(), QStringLiteral("张三")) << i;
        }
        // After exactly 2000 cards the reader must report the end rather than another card or an
        // error.
        EXPECT_FALSE(reader.next());
    }
}

TEST(VCardReader, WhatIsNotAVCardIsRefusedWithItsLine) {
    struct Case {
        const char* what;
        QByteArray bytes;
        int line;
        QString reason;
    };
    const Case cases[] = {
        {"a text file", "Name,Phone\r\nZhang,123\r\n", 1,
         QStringLiteral("这不是vCard文件（vCard以BEGIN:VCARD开始）！")},
        {"an empty file", "", 1, QStringLiteral("文件中没有vCard，这不是vCard文件！")},
        {"blank lines only", "\r\n\r\n\r\n", 3, QStringLiteral("文件中没有vCard，这不是vCard文件！")},
        {"BEGIN without END at the end of the file", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\n", 1,
         QStringLiteral("BEGIN:VCARD没有对应的END:VCARD！")},
        {"BEGIN without END before the next card",
         "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:B\r\nBEGIN:VCARD\r\nFN:C\r\nEND:VCARD\r\n", 4,
         QStringLiteral("BEGIN:VCARD没有对应的END:VCARD！")},
        {"text after a card", "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\nFN:B\r\n", 4,
         QStringLiteral("这一行不在BEGIN:VCARD与END:VCARD之间，不是vCard的内容！")},
        {"END without BEGIN", "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\nEND:VCARD\r\n", 4,
         QStringLiteral("这一行不在BEGIN:VCARD与END:VCARD之间，不是vCard的内容！")},
        {"an unknown character set",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=X-MADE-UP;ENCODING=QUOTED-PRINTABLE:=41\r\nEND:VCARD\r\n",
         3, QStringLiteral("不认识的字符集“X-MADE-UP”！")},
        {"a broken quoted-printable sequence after folded lines",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE:a\r\n "
         "b\r\nFN;ENCODING=QUOTED-PRINTABLE:=C5=\r\n=ZZ\r\nEND:VCARD\r\n",
         5, QStringLiteral("quoted-printable编码有误：“=ZZ”！")},
        {"quoted-printable cut short",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE:=C\r\nEND:VCARD\r\n", 3,
         QStringLiteral("quoted-printable编码有误：“=C”！")},
        {"a line without a colon",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nthis is no property\r\nEND:VCARD\r\n", 4,
         QStringLiteral("这一行不是vCard的属性（没有冒号）！")},
        {"an unknown encoding", "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=UUENCODE:abc\r\nEND:VCARD\r\n", 3,
         QStringLiteral("不认识的编码“UUENCODE”！")},
        {"an unknown version", "BEGIN:VCARD\r\nVERSION:5.0\r\nFN:A\r\nEND:VCARD\r\n", 2,
         QStringLiteral("不认识的vCard版本“5.0”！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's bytes are copied because QBuffer takes a pointer to a non-const QByteArray.
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The file name passed here is what message() puts in front of the line and reason,
        // checked below.
        VCardReader reader(buffer, QStringLiteral("名片.vcf"));
        try {
            // Reads until the end; every case here must throw before next() returns an empty
            // optional.
            while (reader.next()) {
            }
            // Reached only if the whole input was accepted, which counts as a failure for every
            // case in this table.
            ADD_FAILURE() << "read without an error";
        } catch (const VCardError& error) {
            EXPECT_EQ(error.line(), c.line);
            EXPECT_EQ(error.reason(), c.reason);
            EXPECT_EQ(error.message(), QStringLiteral("文件“名片.vcf”第%1行：%2").arg(c.line).arg(c.reason));
        }
    }
}

TEST(VCardReader, ALineLongerThanAnyCardIsRefusedWithoutReadingItWhole) {
    QByteArray bytes = "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:";
    // The NOTE value runs kMaxLine + 10 bytes with no line end. The reader has to refuse it once
    // it passes the limit, reporting the line where it starts (3), rather than buffering it to the
    // end.
    bytes.append(VCardLines::kMaxLine + 10, 'x');
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    VCardReader reader(buffer);
    try {
        reader.next();
        ADD_FAILURE() << "read without an error";
    } catch (const VCardError& error) {
        EXPECT_EQ(error.line(), 3);
    }
}

TEST(VCardReader, DamagedFilesAreReadOrRefusedNeverMore) {
    // A fixed seed makes every mutant the same on each run, so a failure can be reproduced.
    std::mt19937 random(1);
    // The bytes that give vCard text its structure, so edits are likely to break delimiters,
    // folding, escapes and quoted-printable.
    const char special[] = "=:;,\\\"\r\n \t.";
    for (const char* name : {"phone21_gb2312.vcf", "export30_groups.vcf", "card40.vcf"}) {
        QFile file(cardsData(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        for (int mutant = 0; mutant < 1000; ++mutant) {
            QByteArray bytes = original;
            // One to eight edits per mutant. The check for an empty array stops once a truncation
            // has emptied it, since the modulo by bytes.size() below would divide by zero.
            for (int edit = 0, edits = 1 + int(random() % 8); edit < edits && !bytes.isEmpty(); ++edit) {
                // Picks a position in the range 0 to size - 1 for the edit.
                const qsizetype at = qsizetype(random() % quint32(bytes.size()));
                switch (random() % 4) {
                case 0:
                    bytes[at] = char(random());
                    break;
                case 1:
                    // sizeof special counts the terminating NUL, so subtracting 1 draws only from
                    // the listed characters.
                    bytes[at] = special[random() % (sizeof special - 1)];
                    break;
                case 2:
                    // Truncating at a random position cuts the file anywhere, including inside a
                    // card, a fold or an escape.
                    bytes.truncate(at);
                    break;
                default:
                    // Inserts a copy of up to 63 bytes taken from elsewhere in the same data.
                    // QByteArray::mid returns fewer bytes when the range runs past the end, so
                    // duplicated card pieces and lines can appear.
                    bytes.insert(at, bytes.mid(qsizetype(random() % quint32(bytes.size())), random() % 64));
                }
            }
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            try {
                // Reading and converting must either finish normally or throw VCardError. Any
                // other exception or a crash fails the test.
                VCardReader reader(buffer);
                while (const std::optional<VCard> card = reader.next())
                    VCardToCard::convert(*card);
            } catch (const VCardError& error) {
                // Even on damaged input, an error must point at a real line, numbered from 1.
                EXPECT_GT(error.line(), 0);
            }
        }
    }
}
