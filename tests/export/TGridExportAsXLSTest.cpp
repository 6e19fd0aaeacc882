/*
 * Builds the spreadsheet writer's expected output record by record and compares whole files. Every
 * file is the start bytes and the code page record, then the title labels in row 0, then one row
 * of cells per record from row 1, then the end record. word() gives a little-endian 16-bit value,
 * and label() and blank() use it to lay out the two most common records. The cases check which
 * record each field kind and value gives.
 */
#include "TGridExportAsXLS.h"
#include "ExportSamples.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

const GridExportClass kXls = GridExportClassOf<TGridExportAsXLS>;
// The fixed bytes every export starts with, before the code page record.
const QByteArray kBof = QByteArray::fromHex("090808000000100000000000");
// The code page record: 936, GBK.
const QByteArray kCodePage = QByteArray::fromHex("42000200A803");
const QByteArray kStart = kBof + kCodePage;
// The record that ends every file.
const QByteArray kEof = QByteArray::fromHex("0A000000");

// Puts the low byte first, as every field in these records expects.
QByteArray word(quint16 value) {
    char le[2];
    qToLittleEndian(value, le);
    return QByteArray(le, 2);
}

// The second word is the body length: four words of eight bytes plus the text. For 姓名, the text is
// four GBK bytes, so the length is 12, the 0C in the hex below.
QByteArray label(quint16 row, quint16 column, const QString& text) {
    const QByteArray bytes = gb(text);
    return word(0x0204) + word(8 + bytes.size()) + word(row) + word(column) + word(0) + word(bytes.size()) +
           bytes;
}

// The body is three words, row, column and 0x17, so its length is 6.
QByteArray blank(quint16 row, quint16 column) {
    return word(0x0201) + word(6) + word(row) + word(column) + word(0x17);
}

// A single 姓名 column with its kind replaced, so one value can be tried under each kind.
GridDescription oneColumn(GridDescription::FieldKind kind) {
    GridDescription grid = cardGrid();
    grid.columns = grid.columns.mid(0, 1);
    grid.columns[0].kind = kind;
    return grid;
}

// One label per card column, all in row 0, in column order.
QByteArray titles() {
    QByteArray records;
    const GridDescription grid = cardGrid();
    for (int i = 0; i < grid.columns.size(); ++i)
        records += label(0, i, grid.columns.at(i).title);
    return records;
}

} // namespace

TEST(SpreadsheetExport, TheTitle姓名IsALabelOfFourGbkBytes) {
    EXPECT_EQ(label(0, 0, QStringLiteral("姓名")), QByteArray::fromHex("04020C000000000000000400D0D5C3FB"));
    EXPECT_TRUE(
        exported(kXls, oneColumn(GridDescription::FieldKind::Other), {})
            .startsWith(QByteArray(kStart + QByteArray::fromHex("04020C000000000000000400D0D5C3FB"))));
}

// With no rows, the file holds the eleven titles between the start and the end record.
TEST(SpreadsheetExport, AnEmptyListHoldsBofElevenTitleLabelsAndEof) {
    EXPECT_EQ(exported(kXls, cardGrid(), {}), QByteArray(kStart + titles() + kEof));
}

// The name is a label in row 1, and each of the ten null fields is a blank at columns 1 to 10.
TEST(SpreadsheetExport, ACardWithOnlyANameIsOneLabelAndTenBlanks) {
    QByteArray row = label(1, 0, QStringLiteral("张三"));
    for (int column = 1; column < 11; ++column)
        row += blank(1, column);
    EXPECT_EQ(exported(kXls, cardGrid(), {onlyName(QStringLiteral("张三"))}),
              QByteArray(kStart + titles() + row + kEof));
}

// The kind of the field chooses the record, and the value can still turn it into a label or a
// blank. Null is a blank for any kind, and the None kind gives a blank even for text. An Integer
// field that does not parse as one ("12a") falls back to a label. 536870911 is the largest integer
// the cases expect in the ten-byte 0x027E record. One more, 536870912, takes the fourteen-byte
// 0x0203 record with an eight-byte value, the same record the Float 1.5 takes.
TEST(SpreadsheetExport, EachCellIsTheRecordItsFieldCallsFor) {
    using Kind = GridDescription::FieldKind;
    struct Case {
        Kind kind;
        QVariant value;
        QByteArray record; // in row 1, column 0
    };
    // Row 1 and column 0, which every case's record carries after its length.
    const QByteArray at = word(1) + word(0);
    const Case cases[] = {
        {Kind::Other, QStringLiteral("\"大地\" & <x>"), label(1, 0, QStringLiteral("\"大地\" & <x>"))},
        {Kind::Other, QStringLiteral(""), label(1, 0, QString())},
        {Kind::Other, QStringLiteral("010020"), label(1, 0, QStringLiteral("010020"))},
        {Kind::Other, QVariant(), blank(1, 0)},
        {Kind::None, QStringLiteral("x"), blank(1, 0)},
        {Kind::Integer, 5, word(0x027E) + word(10) + at + word(0) + QByteArray::fromHex("16000000")},
        {Kind::Integer, -1, word(0x027E) + word(10) + at + word(0) + QByteArray::fromHex("FEFFFFFF")},
        {Kind::Integer, 536870911, word(0x027E) + word(10) + at + word(0) + QByteArray::fromHex("FEFFFF7F")},
        {Kind::Integer, 536870912,
         word(0x0203) + word(14) + at + word(0) + QByteArray::fromHex("000000000000C041")},
        {Kind::Integer, QVariant(), blank(1, 0)},
        {Kind::Integer, QStringLiteral("12a"), label(1, 0, QStringLiteral("12a"))},
        {Kind::Float, 1.5, word(0x0203) + word(14) + at + word(0) + QByteArray::fromHex("000000000000F83F")},
    };
    for (const Case& c : cases) {
        // Each case writes a one-column file whose only row holds the value.
        const QByteArray file = exported(kXls, oneColumn(c.kind), {{c.value}});
        EXPECT_EQ(file, QByteArray(kStart + label(0, 0, QStringLiteral("姓名")) + c.record + kEof))
            << c.value.toString().toStdString();
    }
}
