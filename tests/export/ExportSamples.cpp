/*
 * Builds the shared samples for export tests. It provides a card grid of eleven titled columns, a
 * row holding only a name, and the reference bytes a writer produces for a grid and rows when
 * writing into memory. It also provides GB18030 and CRLF helpers for writing expected output.
 */
#include "ExportSamples.h"

#include <QBuffer>
#include <QStringEncoder>

namespace zanvoro::test {

// Eleven columns with widths in the given order. Titles and cells share one 10-point black font,
// cells are white, and the fixed area is light grey.
GridDescription cardGrid() {
    const QList<std::pair<QString, int>> columns = {
        {QStringLiteral("姓名"), 80},       {QStringLiteral("职称"), 60},
        {QStringLiteral("公司名称"), 250},  {QStringLiteral("联系电话"), 100},
        {QStringLiteral("手机号码"), 100},  {QStringLiteral("传真号码"), 100},
        {QStringLiteral("Email地址"), 100}, {QStringLiteral("邮编"), 60},
        {QStringLiteral("网址"), 150},      {QStringLiteral("联系地址"), 400},
        {QStringLiteral("类别"), 80}};
    GridDescription grid;
    grid.name = QStringLiteral("DBGrid1");
    grid.fixedColour = QColor(0xEF, 0xEF, 0xEF);
    GridDescription::Font font;
    font.face = QStringLiteral("宋体");
    font.pointSize = 10;
    font.colour = QColor(Qt::black);
    for (const auto& [title, width] : columns) {
        GridDescription::Column column;
        column.title = title;
        column.titleFont = font;
        column.font = font;
        column.width = width;
        column.colour = QColor(Qt::white);
        grid.columns.append(column);
    }
    return grid;
}

// Has eleven entries to line up with cardGrid's columns. Only the first, the name, is set; the
// rest stay null.
QVariantList onlyName(const QString& name) {
    QVariantList row(11);
    row[0] = name;
    return row;
}

// Attaches the writer to the grid and rows and writes into a memory buffer. The result is the
// reference that file exports are compared against.
QByteArray exported(GridExportClass writerClass, const GridDescription& grid, QList<QVariantList> rows) {
    TableRows source(std::move(rows));
    const std::unique_ptr<TGridExport> writer = writerClass();
    writer->Attach(grid, source);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writer->WriteGrid(buffer);
    return buffer.data();
}

QByteArray gb(const QString& text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// Puts CRLF between lines but not after the last: {"a", "b"} gives "a\r\nb".
QByteArray crlf(const QList<QByteArray>& lines) {
    QByteArray joined;
    for (qsizetype i = 0; i < lines.size(); ++i)
        joined += (i > 0 ? "\r\n" : "") + lines.at(i);
    return joined;
}

} // namespace zanvoro::test
