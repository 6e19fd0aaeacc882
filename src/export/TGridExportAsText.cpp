/*
 * Writes the grid as tab-separated lines, each line started by CR LF except the first. A title
 * line comes first, then one line per record.
 */
#include "TGridExportAsText.h"

#include <algorithm>

namespace zanvoro {
namespace {

bool breaksLayout(QChar c) {
    return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

void TGridExportAsText::WriteGrid(QIODevice& stream) {
    // Reset for each export, so a reused writer also starts without a leading line break.
    FirstLinePending = true;
    TGridExport::WriteGrid(stream);
}

void TGridExportAsText::StartLine() {
    if (FirstLinePending)
        FirstLinePending = false;
    else
        WriteBytes("\r\n");
}

void TGridExportAsText::StartCell() {
    if (FirstCellPending)
        FirstCellPending = false;
    else
        WriteBytes("\t");
}

void TGridExportAsText::WriteTitleRow(const QList<GridDescription::Column>& columns) {
    StartLine();
    for (int i = 0; i < columns.size(); ++i) {
        WriteField(columns.at(i).title);
        if (i + 1 < columns.size())
            WriteBytes("\t");
    }
}

void TGridExportAsText::WriteRecordRow(const QList<GridDescription::Column>& columns) {
    StartLine();
    // Each record starts a new line, so its first cell takes no tab.
    FirstCellPending = true;
    TGridExport::WriteRecordRow(columns);
}

void TGridExportAsText::WriteCell(int, const TColCellParams& params) {
    StartCell();
    WriteField(params.Text);
}

// Tabs, CR and LF become spaces so a value stays in its own column and line. Example: "a\tb\r\nc"
// gives "a b  c".
void TGridExportAsText::WriteField(const QString& text) {
    if (std::none_of(text.cbegin(), text.cend(), breaksLayout)) {
        WriteText(text);
        return;
    }
    QString oneLine = text;
    std::replace_if(oneLine.begin(), oneLine.end(), breaksLayout, QLatin1Char(' '));
    WriteText(oneLine);
}

} // namespace zanvoro
