/*
 * Checks the HTML writer byte for byte against pages assembled from the helpers below, with every
 * line ended by CR LF and all text in GB18030. header() gives the fixed page start up to the table
 * tag, titleCell() and cell() give one cell each, and the tests join these into the page they
 * expect. Beyond whole pages, the tests cover an empty list, how the grid's line and look settings
 * choose the table's border attributes, and the per-column cell attributes. The static Escaped is
 * tested apart from any page.
 */
#include "TGridExportAsHTML.h"
#include "ExportSamples.h"

#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

const GridExportClass kHtml = GridExportClassOf<TGridExportAsHTML>;

// The font tag of the default card grid, 宋体 at 10 points in black. It opens every cell's text in
// the expected pages.
const QByteArray kFont =
    gb(QStringLiteral("<FONT STYLE=\"font-family: 宋体; font-size: 10pt; color: #000000\">"));

// The writer's page start: an HTML 3.2 doctype, a charset of gb18030 and the title DBGrid1. The
// table tag is passed in and followed by an empty line, so tests that only vary the table's
// attributes can search for "<TABLE ...>\r\n\r\n".
QByteArray header(const QByteArray& table) {
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
           "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=gb18030\">\r\n<TITLE>\r\n"
           "DBGrid1\r\n</TITLE>\r\n</HEAD>\r\n<BODY>\r\n" +
           table + "\r\n\r\n";
}

// Keeps the first two card columns, 姓名 and 职称, whose widths of 80 and 60 appear in the expected
// cells.
GridDescription twoColumns() {
    GridDescription grid = cardGrid();
    grid.columns = grid.columns.mid(0, 2);
    return grid;
}

// Title cells carry no BGCOLOR, so they show the table's #EFEFEF, while data cells name their
// column's colour.
QByteArray titleCell(int width, const QString& title) {
    return "  <TD WIDTH=" + QByteArray::number(width) + " ALIGN=\"LEFT\">" + kFont + gb(title) +
           "</FONT></TD>\r\n";
}

// The text must already be encoded, because a null field is written as the raw bytes "&nbsp" and
// not as a title.
QByteArray cell(int width, const QByteArray& text) {
    return "  <TD WIDTH=" + QByteArray::number(width) + " ALIGN=\"LEFT\" BGCOLOR=#FFFFFF>" + kFont + text +
           "</FONT></TD>\r\n";
}

} // namespace

// The second field is null, so its cell holds "&nbsp" and is never empty.
TEST(HtmlExport, WritesAnHtml32TableWithATitleRowAndOneRowPerRecord) {
    const QByteArray expected = header("<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=2 BGCOLOR=#EFEFEF>") +
                                "<TR>\r\n" + titleCell(80, QStringLiteral("姓名")) +
                                titleCell(60, QStringLiteral("职称")) + "</TR>\r\n" + "<TR>\r\n" +
                                cell(80, gb(QStringLiteral("张三"))) + cell(60, "&nbsp") + "</TR>\r\n" +
                                "</TABLE>\r\n</BODY>\r\n</HTML>\r\n";
    EXPECT_EQ(exported(kHtml, twoColumns(), {{QStringLiteral("张三"), QVariant()}}), expected);
}

// With no records, only the title row remains: one <TR> and one <TD per card column, eleven in
// all.
TEST(HtmlExport, AnEmptyListHoldsTheTitleRowAlone) {
    const QByteArray page = exported(kHtml, cardGrid(), {});
    EXPECT_EQ(page.count("<TR>"), 1);
    EXPECT_EQ(page.count("<TD "), 11);
    EXPECT_TRUE(page.endsWith("</TR>\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n"));
}

// Lines count only when both column and row lines are set to the same value, as each case does.
// With lines and the 3D look, the table gets BORDER=1; with lines but no 3D look, it gets
// CELLSPACING=1 instead; with no lines, both are 0. A flat grid lowers CELLPADDING from 2 to 1.
TEST(HtmlExport, TheTableBordersFollowTheGridsLinesAndLook) {
    struct Case {
        bool lines, look3d, flat;
        QByteArray table;
    };
    const Case cases[] = {
        {true, true, false, "BORDER=1 CELLSPACING=0 CELLPADDING=2"},
        {true, true, true, "BORDER=1 CELLSPACING=0 CELLPADDING=1"},
        {true, false, false, "BORDER=0 CELLSPACING=1 CELLPADDING=2"},
        {false, true, false, "BORDER=0 CELLSPACING=0 CELLPADDING=2"},
        {false, false, true, "BORDER=0 CELLSPACING=0 CELLPADDING=1"},
    };
    for (const Case& c : cases) {
        GridDescription grid = twoColumns();
        grid.columnLines = grid.rowLines = c.lines;
        grid.look3d = c.look3d;
        grid.flat = c.flat;
        EXPECT_TRUE(
            exported(kHtml, grid, {}).contains(QByteArray("<TABLE " + c.table + " BGCOLOR=#EFEFEF>\r\n\r\n")))
            << c.table.toStdString();
    }
}

// Only column 1 is changed, so the check on its cells cannot be satisfied by column 0's defaults.
TEST(HtmlExport, CellsCarryTheirColumnsWidthAlignmentColourAndFont) {
    GridDescription grid = twoColumns();
    GridDescription::Column& column = grid.columns[1];
    column.width = 123;
    column.alignment = GridDescription::Alignment::Right;
    column.titleAlignment = GridDescription::Alignment::Center;
    column.colour = QColor(0x12, 0xAB, 0x0F);
    column.font = {QStringLiteral("Serif"), 12, QColor(0xFF, 0x00, 0x80), true, true, true, true};
    // The title font's colour is left invalid, yet the expected title tag still reads #000000 and
    // keeps the default face and size.
    column.titleFont.colour = QColor(); // no colour at all
    const QByteArray page = exported(kHtml, grid, {{QStringLiteral("a"), QStringLiteral("b")}});
    EXPECT_TRUE(
        page.contains(gb(QStringLiteral("  <TD WIDTH=123 ALIGN=\"CENTER\"><FONT STYLE=\"font-family: 宋体; "
                                        "font-size: 10pt; color: #000000\">职称</FONT></TD>\r\n"))));
    EXPECT_TRUE(
        page.contains("  <TD WIDTH=123 ALIGN=\"RIGHT\" BGCOLOR=#12AB0F><FONT STYLE=\"font-family: Serif; "
                      "font-size: 12pt; color: #FF0080\"><B><I><U><STRIKE>b</B></I></U></STRIKE>"
                      "</FONT></TD>\r\n"));
}

// An entity gets its ";" only when the text after it would otherwise join it. For example,
// "<imes;" needs "&lt;" because "&ltimes;" would read as one entity, while "<imes" has no ";" and
// stays "&ltimes". A following ";" needs one too, as with "&;" giving "&amp;;". Empty text becomes
// "&nbsp" and a lone space is kept.
TEST(HtmlExport, MarkupCharactersBecomeEntitiesEndedOnlyWhereTheTextWouldRunOnIntoThem) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("R&D"), QStringLiteral("R&ampD")},
        {QStringLiteral("<a href=\"x\">"), QStringLiteral("&lta href=&quotx&quot&gt")},
        {QStringLiteral("&amp;"), QStringLiteral("&ampamp;")},
        {QStringLiteral("&;"), QStringLiteral("&amp;;")},
        {QStringLiteral("\";x"), QStringLiteral("&quot;;x")},
        {QStringLiteral("<imes;"), QStringLiteral("&lt;imes;")},
        {QStringLiteral("<imes"), QStringLiteral("&ltimes")},
        {QStringLiteral(">rsim;>"), QStringLiteral("&gt;rsim;&gt")},
        {QStringLiteral("<b>"), QStringLiteral("&ltb&gt")},
        {QString(), QStringLiteral("&nbsp")},
        {QStringLiteral(" "), QStringLiteral(" ")},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(TGridExportAsHTML::Escaped(text), escaped) << text.toStdString();
}
