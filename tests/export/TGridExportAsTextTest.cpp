/*
 * Runs the tab-separated text writer and the semicolon CSV writer over the same grids and rows,
 * and compares the whole output with lines joined by CR LF. Titles and values go through gb(), so
 * the expected bytes match the export's code page. The value cases show that text turns tabs and
 * line breaks into spaces and keeps quotes as they are. CSV instead quotes every field, doubles
 * the quotes inside it, and keeps tabs and line breaks within the quotes.
 */
#include "TGridExportAsText.h"
#include "AnsiCodec.h"
#include "ExportSamples.h"
#include "TGridExportAsCSV.h"

#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

const GridExportClass kText = GridExportClassOf<TGridExportAsText>;
const GridExportClass kCsv = GridExportClassOf<TGridExportAsCSV>;

// The eleven card titles, separated by tabs, with no quoting.
QByteArray textTitles() {
    return gb(QStringLiteral(
        "姓名\t职称\t公司名称\t联系电话\t手机号码\t传真号码\tEmail地址\t邮编\t网址\t联系地址\t类别"));
}

// In CSV, every title is quoted, even those without a separator or quote in them.
QByteArray csvTitles() {
    return gb(
        QStringLiteral("\"姓名\";\"职称\";\"公司名称\";\"联系电话\";\"手机号码\";\"传真号码\";\"Email地址\";"
                       "\"邮编\";\"网址\";\"联系地址\";\"类别\""));
}

// A grid of one column, for the value cases.
GridDescription oneColumn() {
    GridDescription grid = cardGrid();
    grid.columns = grid.columns.mid(0, 1);
    return grid;
}

} // namespace

// With no rows, the output is the title line alone, with no CR LF after it.
TEST(TextAndCsvExport, AnEmptyListGivesTheTitleLineAloneWithoutALineBreak) {
    EXPECT_EQ(exported(kText, cardGrid(), {}), textTitles());
    EXPECT_EQ(exported(kCsv, cardGrid(), {}), csvTitles());
}

// The ten null fields each leave an empty field. In text, that gives ten tabs after the name and
// nothing after the last. In CSV, each gives an empty quoted field "".
TEST(TextAndCsvExport, ACardWithOnlyANameFillsTheOtherTenFieldsWithNothing) {
    EXPECT_EQ(exported(kText, cardGrid(), {onlyName(QStringLiteral("张三"))}),
              crlf({textTitles(), gb(QStringLiteral("张三")) + QByteArray(10, '\t')}));
    QByteArray csvLine = gb(QStringLiteral("\"张三\""));
    for (int i = 0; i < 10; ++i)
        csvLine += ";\"\"";
    EXPECT_EQ(exported(kCsv, cardGrid(), {onlyName(QStringLiteral("张三"))}), crlf({csvTitles(), csvLine}));
}

TEST(TextAndCsvExport, LinesAreSeparatedByCrLfWithNoneAfterTheLast) {
    GridDescription grid = cardGrid();
    grid.columns = grid.columns.mid(0, 2);
    const QList<QVariantList> rows = {{QStringLiteral("a"), QStringLiteral("b")},
                                      {QVariant(), QStringLiteral("d")}};
    // A null first field leaves nothing before its tab, so the line starts with "\t".
    EXPECT_EQ(exported(kText, grid, rows), crlf({gb(QStringLiteral("姓名\t职称")), "a\tb", "\td"}));
    EXPECT_EQ(exported(kCsv, grid, rows),
              crlf({gb(QStringLiteral("\"姓名\";\"职称\"")), "\"a\";\"b\"", "\"\";\"d\""}));
}

TEST(TextAndCsvExport, ValuesAreKeptWhereEachFormatCanHoldThem) {
    struct Case {
        QString value;
        QByteArray text;
        QByteArray csv;
    };
    // Each row is the text output, then the CSV output, for one value. Text replaces each of CR,
    // LF and tab with one space, so "a\r\nb" becomes "a" plus two spaces plus "b". Leading zeros
    // survive in both formats, as "010020" shows.
    const Case cases[] = {
        {QStringLiteral("\"大地\"公司"), gb(QStringLiteral("\"大地\"公司")),
         gb(QStringLiteral("\"\"\"大地\"\"公司\""))},
        {QStringLiteral("a;b"), "a;b", "\"a;b\""},
        {QStringLiteral("a\tb"), "a b", "\"a\tb\""},
        {QStringLiteral("a\nb"), "a b", "\"a\nb\""},
        {QStringLiteral("a\r\nb"), "a  b", "\"a\r\nb\""},
        {QStringLiteral("\t\r"), "  ", "\"\t\r\""},
        {QString(), "", "\"\""},
        {QStringLiteral("010020"), "010020", "\"010020\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exported(kText, oneColumn(), {{c.value}}), crlf({gb(QStringLiteral("姓名")), c.text}))
            << c.value.toStdString();
        EXPECT_EQ(exported(kCsv, oneColumn(), {{c.value}}), crlf({gb(QStringLiteral("\"姓名\"")), c.csv}))
            << c.value.toStdString();
    }
}

// A title's tab and line break become spaces just as a value's do, so "姓\t名\n" stays a single
// title field.
TEST(TextAndCsvExport, ATabOrLineBreakInATitleDoesNotSplitTheTextTable) {
    GridDescription grid = oneColumn();
    grid.columns[0].title = QStringLiteral("姓\t名\n");
    EXPECT_EQ(exported(kText, grid, {}), gb(QStringLiteral("姓 名 ")));
}

TEST(TextAndCsvExport, TextIsGbkWhereGbkHasTheCharacterAndNothingIsLostWhereItHasNot) {
    // "𠮷" (U+20BB7) and "ä" are not in GBK; GB18030 gives them four bytes each.
    const QString name = QStringLiteral("王𠮷äA");
    const QByteArray bytes = exported(kText, oneColumn(), {{name}});
    // The name's first character and A come out as GBK and plain ASCII. The other two characters
    // take GB18030's four-byte forms. The check for '?' makes sure no character was replaced.
    EXPECT_EQ(bytes, AnsiCodec::encode(QStringLiteral("姓名")) + "\r\n" +
                         AnsiCodec::encode(QStringLiteral("王")) + QByteArray::fromHex("9534B235") +
                         QByteArray::fromHex("81308A31") + "A");
    EXPECT_FALSE(bytes.contains('?'));
}
