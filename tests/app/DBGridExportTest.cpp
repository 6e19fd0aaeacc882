/*
 * Tests the grid export on the main window's card grid that ExportFixture sets up. It covers the
 * description DBGridExport::describe builds (titles, widths, alignments, fonts and palette
 * colours), the CSV and XLS files ExportGridToFile writes, and whether an export leaves the grid's
 * current row and scroll position alone. Each CSV test reads the file back through exportedText
 * and compares it with csvOf over the fixture's gridCells. The expected text is therefore rebuilt
 * from the header's column order and visibility at the moment of the check.
 */
#include "DBGridExport.h"
#include "Controls.h"
#include "DBGrid.h"
#include "ExportFixture.h"
#include "SqlDataset.h"
#include "TGridExportAsCSV.h"
#include "TGridExportAsXLS.h"

#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

using CardGridExport = ExportFixture;

// Writes the grid with the given writer, then decodes the whole file as GB18030. A failed open is
// recorded as a test failure, but the function still returns what readAll gives.
QString exportedText(GridExportClass writer, const DBGrid& grid, const QString& path) {
    ExportGridToFile(writer, grid, path);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // The writer must emit GB18030 for the fixture's four-byte characters to come back equal to
    // the grid's text.
    QStringDecoder decoder("GB18030");
    return decoder.decode(file.readAll());
}

// Builds the expected CSV text. Every cell is quoted and its quotes are doubled, so a cell holding
// "x" becomes """x""". Fields are joined by ';' and rows by CRLF.
QString csvOf(const QList<QStringList>& cells) {
    QStringList lines;
    for (const QStringList& row : cells) {
        QStringList fields;
        for (const QString& cell : row)
            fields.append(QLatin1Char('"') + QString(cell).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                          QLatin1Char('"'));
        lines.append(fields.join(QLatin1Char(';')));
    }
    // There is no line break after the last row, so the writer must not end its file with one
    // either.
    return lines.join(QLatin1String("\r\n"));
}

} // namespace

TEST_F(CardGridExport, TheCardGridIsDescribedAsItLooks) {
    const GridDescription grid = DBGridExport::describe(*cardGrid());
    EXPECT_EQ(grid.name, QStringLiteral("DBGrid1"));
    EXPECT_TRUE(grid.showTitles);
    EXPECT_TRUE(grid.columnLines && grid.rowLines && grid.look3d);
    EXPECT_FALSE(grid.flat);
    // Eleven columns are visible by default; the last two checks reach the far end of that list.
    ASSERT_EQ(grid.columns.size(), 11);
    const GridDescription::Column& name = grid.columns.at(0);
    EXPECT_EQ(name.title, QStringLiteral("姓名"));
    EXPECT_EQ(name.width, 80);
    EXPECT_EQ(name.titleAlignment, GridDescription::Alignment::Left);
    EXPECT_EQ(name.alignment, GridDescription::Alignment::Left);
    EXPECT_EQ(name.font.face, QStringLiteral("宋体"));
    EXPECT_EQ(name.font.pointSize, 10); // 13 pixels
    EXPECT_EQ(name.titleFont.face, QStringLiteral("宋体"));
    EXPECT_FALSE(name.font.bold || name.font.italic || name.font.underline || name.font.strikeOut);
    EXPECT_EQ(grid.columns.at(10).title, QStringLiteral("类别"));
    EXPECT_EQ(grid.columns.at(9).width, 400);
}

// Colours are read when describe runs. The grid's Base colour becomes each column's colour, Text
// becomes its font colour, and the header's Button colour becomes the fixed colour.
TEST_F(CardGridExport, ColoursAreTheGridsPaletteAtTheTimeOfTheExport) {
    QPalette palette = cardGrid()->palette();
    palette.setColor(QPalette::Base, QColor(0x10, 0x20, 0x30));
    palette.setColor(QPalette::Text, QColor(0x40, 0x50, 0x60));
    cardGrid()->setPalette(palette);
    QPalette titles = cardGrid()->horizontalHeader()->palette();
    titles.setColor(QPalette::Button, QColor(0x70, 0x80, 0x90));
    cardGrid()->horizontalHeader()->setPalette(titles);
    const GridDescription grid = DBGridExport::describe(*cardGrid());
    EXPECT_EQ(grid.columns.at(3).colour, QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(grid.columns.at(3).font.colour, QColor(0x40, 0x50, 0x60));
    EXPECT_EQ(grid.fixedColour, QColor(0x70, 0x80, 0x90));
}

TEST_F(CardGridExport, EveryCellIsExportedAsTheGridShowsIt) {
    EXPECT_EQ(
        exportedText(GridExportClassOf<TGridExportAsCSV>, *cardGrid(), dir.file(QStringLiteral("a.csv"))),
        csvOf(gridCells()));
}

TEST_F(CardGridExport, MovedHiddenAndWidenedColumnsAreExportedAsTheyStand) {
    QHeaderView* header = cardGrid()->horizontalHeader();
    // Moving logical section 7 to visual position 0 shifts the other columns right by one. Logical
    // 2 therefore sits at visual 3, which is why at(3) is 公司名称 with the width of 300 set below.
    // Hiding logical 8 takes the count from 11 to 10.
    header->moveSection(7, 0); // 邮编 first
    header->hideSection(8);    // 网址
    cardGrid()->setColumnWidth(2, 300);
    const GridDescription grid = DBGridExport::describe(*cardGrid());
    ASSERT_EQ(grid.columns.size(), 10);
    EXPECT_EQ(grid.columns.at(0).title, QStringLiteral("邮编"));
    EXPECT_EQ(grid.columns.at(3).title, QStringLiteral("公司名称"));
    EXPECT_EQ(grid.columns.at(3).width, 300);
    const QString text =
        exportedText(GridExportClassOf<TGridExportAsCSV>, *cardGrid(), dir.file(QStringLiteral("a.csv")));
    EXPECT_EQ(text, csvOf(gridCells()));
    EXPECT_TRUE(text.startsWith(QStringLiteral("\"邮编\";\"姓名\";\"职称\";\"公司名称\";")));
    EXPECT_FALSE(text.contains(QStringLiteral("网址")));
}

TEST_F(CardGridExport, NullFieldsAreBlankCellsOfTheSpreadsheet) {
    const QString path = dir.file(QStringLiteral("a.xls"));
    ExportGridToFile(GridExportClassOf<TGridExportAsXLS>, *cardGrid(), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A plain byte search, so it matches wherever the record falls in the file.
    const QByteArray bytes = file.readAll();
    // 李四 (row 2) has a post and a company and no telephone: column 3 is a BLANK.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("01020600020003001700")));
}

TEST_F(CardGridExport, TheGridKeepsItsCurrentCardAndScrollPosition) {
    // The recursive query inserts IDs 10 to 399, which is 390 cards on top of the fixture's three.
    // That puts row 250 far enough down that the grid must scroll, as the ASSERT_GT checks.
    dm.conn.exec(
        QStringLiteral("with recursive n(i) as (select 10 union all select i + 1 from n where i < 399)"
                       " insert into NameCard (ID, Name) select i, 'card ' || i from n"));
    // The dataset is refreshed so it holds the inserted rows before moveTo.
    control<SqlDataset>(main.get(), "qryCardList")->refresh();
    control<SqlDataset>(main.get(), "qryCardList")->moveTo(250);
    QScrollBar* scroll = cardGrid()->verticalScrollBar();
    const int scrolled = scroll->value();
    ASSERT_GT(scrolled, 0);
    ExportGridToFile(GridExportClassOf<TGridExportAsCSV>, *cardGrid(), dir.file(QStringLiteral("a.csv")));
    EXPECT_EQ(control<SqlDataset>(main.get(), "qryCardList")->currentRow(), 250);
    EXPECT_EQ(cardGrid()->currentIndex().row(), 250);
    EXPECT_EQ(scroll->value(), scrolled);
}
