/*
 * Writes the grid as one HTML 3.2 table. BeginDocument writes the head and opens the table with
 * attributes taken from the grid's line and look settings. Each row becomes one TR with one TD
 * line per column, and EndDocument closes the table and the page. Cell and title text passes
 * through Escaped and is wrapped in FONT and style tags from the column's font.
 */
#include "TGridExportAsHTML.h"

namespace zanvoro {
namespace {

// The endings a reader would join to "lt" and "gt" to make a longer entity name (the names of
// the HTML character reference table that start with them); "amp" and "quot" only go on with ";".
const QStringList& longerNames(QStringView name) {
    static const QStringList lt = {QStringLiteral(";"),     QStringLiteral("cc;"),    QStringLiteral("cir;"),
                                   QStringLiteral("dot;"),  QStringLiteral("hree;"),  QStringLiteral("imes;"),
                                   QStringLiteral("larr;"), QStringLiteral("quest;"), QStringLiteral("rPar;"),
                                   QStringLiteral("ri;"),   QStringLiteral("rie;"),   QStringLiteral("rif;")};
    static const QStringList gt = {
        QStringLiteral(";"),        QStringLiteral("cc;"),       QStringLiteral("cir;"),
        QStringLiteral("dot;"),     QStringLiteral("lPar;"),     QStringLiteral("quest;"),
        QStringLiteral("rapprox;"), QStringLiteral("rarr;"),     QStringLiteral("rdot;"),
        QStringLiteral("reqless;"), QStringLiteral("reqqless;"), QStringLiteral("rless;"),
        QStringLiteral("rsim;")};
    static const QStringList semicolon = {QStringLiteral(";")};
    if (name == u"lt")
        return lt;
    if (name == u"gt")
        return gt;
    return semicolon;
}

// Only these four characters are escaped; every other character is written as it is, in GB18030.
QStringView entityName(QChar c) {
    switch (c.unicode()) {
    case '&':
        return u"amp";
    case '<':
        return u"lt";
    case '>':
        return u"gt";
    case '"':
        return u"quot";
    default:
        return {};
    }
}

// True when the text after the character begins with one of the endings for its name, so a
// semicolon must close the reference.
bool runsOn(QStringView name, QStringView rest) {
    const QStringList& endings = longerNames(name);
    return std::any_of(endings.cbegin(), endings.cend(),
                       [rest](const QString& ending) { return rest.startsWith(ending); });
}

} // namespace

QString TGridExportAsHTML::Escaped(QStringView text) {
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QStringView name = entityName(text[i]);
        if (name.isEmpty()) {
            escaped.append(text[i]);
            continue;
        }
        // Example: "a<b" gives "a&ltb", "<;" gives "&lt;;", "<dot;" gives "&lt;dot;", and "&;"
        // gives "&amp;;".
        escaped.append(QLatin1Char('&')).append(name);
        if (runsOn(name, text.sliced(i + 1)))
            escaped.append(QLatin1Char(';'));
    }
    // Only an empty input can give an empty result, because each character adds at least itself.
    // The cell then holds a non-breaking space.
    return escaped.isEmpty() ? QStringLiteral("&nbsp") : escaped;
}

QString TGridExportAsHTML::HexColor(const QColor& colour) {
    // An invalid colour, meaning none, comes out black. Example: QColor(255, 128, 0) gives
    // "FF8000".
    if (!colour.isValid())
        return QStringLiteral("000000");
    return QString::asprintf("%02X%02X%02X", colour.red(), colour.green(), colour.blue());
}

// Left and any other value both give LEFT.
QString TGridExportAsHTML::AlignWord(GridDescription::Alignment alignment) {
    switch (alignment) {
    case GridDescription::Alignment::Right:
        return QStringLiteral("RIGHT");
    case GridDescription::Alignment::Center:
        return QStringLiteral("CENTER");
    default:
        return QStringLiteral("LEFT");
    }
}

// WriteLine ends the line with CR LF; WriteRaw leaves it open for more on the same line.
void TGridExportAsHTML::WriteLine(const QString& text) {
    WriteText(text);
    WriteBytes("\r\n");
}

void TGridExportAsHTML::WriteRaw(const QString& text) {
    WriteText(text);
}

void TGridExportAsHTML::BeginDocument() {
    WriteLine(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">"));
    WriteLine(QStringLiteral("<HTML>"));
    WriteLine(QStringLiteral("<HEAD>"));
    // The bytes are GB18030; a reader told nothing would take its own language's code page.
    // This form of the declaration is the one an HTML 3.2 reader knows, and browsers read it too.
    WriteLine(QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=gb18030\">"));
    WriteLine(QStringLiteral("<TITLE>"));
    WriteLine(Grid().name);
    WriteLine(QStringLiteral("</TITLE>"));
    WriteLine(QStringLiteral("</HEAD>"));
    WriteLine(QStringLiteral("<BODY>"));
    QString borders;
    // With no lines at all the table has no border. Otherwise a 3D look gets a border of 1 and a
    // plain look a cell spacing of 1. The padding is 1 for a flat grid and 2 otherwise.
    if (!Grid().columnLines && !Grid().rowLines)
        borders = QStringLiteral("BORDER=0 CELLSPACING=0 CELLPADDING=");
    else if (Grid().look3d)
        borders = QStringLiteral("BORDER=1 CELLSPACING=0 CELLPADDING=");
    else
        borders = QStringLiteral("BORDER=0 CELLSPACING=1 CELLPADDING=");
    // The table's background is the fixed colour, which shows behind the title cells because they
    // set no BGCOLOR; data cells set their own. The added CR LF plus WriteLine's own leave a blank
    // line after the tag.
    WriteLine(QStringLiteral("<TABLE ") + borders + (Grid().flat ? u'1' : u'2') +
              QStringLiteral(" BGCOLOR=#") + HexColor(Grid().fixedColour) + QStringLiteral(">\r\n"));
}

void TGridExportAsHTML::EndDocument() {
    WriteLine(QStringLiteral("</TABLE>"));
    WriteLine(QStringLiteral("</BODY>"));
    WriteLine(QStringLiteral("</HTML>"));
}

// The face, size and colour go in a style attribute. The bold, italic, underline and strike-out
// flags become tags around the escaped text.
void TGridExportAsHTML::FontText(const GridDescription::Font& font, const QString& text) {
    WriteRaw(QStringLiteral("<FONT STYLE=\"font-family: ") + font.face + QStringLiteral("; font-size: ") +
             QString::number(font.pointSize) + QStringLiteral("pt; color: #") + HexColor(font.colour) +
             QStringLiteral("\">"));
    const std::pair<bool, QStringView> styles[] = {
        {font.bold, u"B"}, {font.italic, u"I"}, {font.underline, u"U"}, {font.strikeOut, u"STRIKE"}};
    for (const auto& [on, tag] : styles)
        if (on)
            WriteRaw(QLatin1Char('<') + tag + QLatin1Char('>'));
    WriteRaw(Escaped(text));
    for (const auto& [on, tag] : styles)
        if (on)
            WriteRaw(QStringLiteral("</") + tag + QLatin1Char('>'));
    WriteRaw(QStringLiteral("</FONT>"));
}

void TGridExportAsHTML::WriteTitleRow(const QList<GridDescription::Column>& columns) {
    // With no columns the table gets no title row rather than an empty TR.
    if (columns.isEmpty())
        return;
    WriteLine(QStringLiteral("<TR>"));
    for (const GridDescription::Column& column : columns) {
        WriteRaw(QStringLiteral("  <TD WIDTH=") + QString::number(column.width) +
                 QStringLiteral(" ALIGN=\"") + AlignWord(column.titleAlignment) + QStringLiteral("\">"));
        FontText(column.titleFont, column.title);
        WriteLine(QStringLiteral("</TD>"));
    }
    WriteLine(QStringLiteral("</TR>"));
}

// The base fills CellParams from each column and the current row, then calls WriteCell per column
// between the row's tags.
void TGridExportAsHTML::WriteRecordRow(const QList<GridDescription::Column>& columns) {
    WriteLine(QStringLiteral("<TR>"));
    TGridExport::WriteRecordRow(columns);
    WriteLine(QStringLiteral("</TR>"));
}

void TGridExportAsHTML::WriteCell(int column, const TColCellParams& params) {
    // The width comes from Columns, since the cell parameters carry none.
    WriteRaw(QStringLiteral("  <TD WIDTH=") + QString::number(Columns.at(column).width) +
             QStringLiteral(" ALIGN=\"") + AlignWord(params.Alignment) + QStringLiteral("\" BGCOLOR=#") +
             HexColor(params.Background) + QStringLiteral(">"));
    FontText(params.Font, params.Text);
    WriteLine(QStringLiteral("</TD>"));
}

} // namespace zanvoro
