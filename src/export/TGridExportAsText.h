#pragma once

#include "TGridExport.h"

namespace zanvoro {

// Tab-separated text: one line per row, lines separated by CR LF with none after the last, the
// fields separated by one TAB. A tab, CR or LF inside a value becomes one blank, so that a value
// never splits into extra fields or lines.
class TGridExportAsText : public TGridExport {
public:
    void WriteGrid(QIODevice& stream) override;

protected:
    void WriteTitleRow(const QList<GridDescription::Column>& columns) override;
    void WriteRecordRow(const QList<GridDescription::Column>& columns) override;
    void WriteCell(int column, const TColCellParams& params) override;
    // The line break before every line but the first.
    virtual void StartLine();
    // The separator before every field of a line but the first.
    virtual void StartCell();

    bool FirstLinePending = true;
    bool FirstCellPending = true;

private:
    void WriteField(const QString& text);
};

} // namespace zanvoro
