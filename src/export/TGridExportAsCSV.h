#pragma once

#include "TGridExportAsText.h"

namespace zanvoro {

// Semicolon-separated values: the lines of the text format, every title and every value between
// double quotes with the quotes inside it doubled; a line break inside a value stays inside the
// quotes.
class TGridExportAsCSV : public TGridExportAsText {
public:
    TGridExportAsCSV();

protected:
    void WriteTitleRow(const QList<GridDescription::Column>& columns) override;
    void WriteCell(int column, const TColCellParams& params) override;
    void StartCell() override;

    char FieldSeparator;

private:
    void WriteQuoted(const QString& text);
};

} // namespace zanvoro
