/*
 * Writes the text format's lines with every field quoted and fields joined by FieldSeparator
 * instead of a tab. Line starts and record rows come from the text format.
 */
#include "TGridExportAsCSV.h"

namespace zanvoro {

TGridExportAsCSV::TGridExportAsCSV()
    : FieldSeparator(';') {}

void TGridExportAsCSV::StartCell() {
    // Follows the text format's rule for the first cell, with the separator in place of the tab.
    if (FirstCellPending)
        FirstCellPending = false;
    else
        WriteBytes(QByteArrayView(&FieldSeparator, 1));
}

void TGridExportAsCSV::WriteTitleRow(const QList<GridDescription::Column>& columns) {
    StartLine();
    for (int i = 0; i < columns.size(); ++i) {
        WriteQuoted(columns.at(i).title);
        if (i + 1 < columns.size())
            WriteBytes(QByteArrayView(&FieldSeparator, 1));
    }
}

void TGridExportAsCSV::WriteCell(int, const TColCellParams& params) {
    StartCell();
    WriteQuoted(params.Text);
}

// Example: a"b becomes "a""b". Unlike the text format, tabs and line breaks are kept.
void TGridExportAsCSV::WriteQuoted(const QString& text) {
    WriteBytes("\"");
    if (text.contains(QLatin1Char('"')))
        WriteText(QString(text).replace(QLatin1Char('"'), QLatin1String("\"\"")));
    else
        WriteText(text);
    WriteBytes("\"");
}

} // namespace zanvoro
