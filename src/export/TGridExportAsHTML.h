#pragma once

#include "TGridExport.h"

namespace zanvoro {

// An HTML 3.2 page holding one table: a row of titles and one row per record, each cell one line
// with the column's width, alignment, background colour and font. Its head declares the page's
// encoding (GB18030), so that any browser reads the Chinese right.
class TGridExportAsHTML : public TGridExport {
public:
    // "&", "<", ">" and the double quote as entity references, without the closing semicolon
    // unless the text that follows would run on into it (a ";", or the rest of a longer entity
    // name such as "&ltimes;"); an empty text is a non-breaking space.
    static QString Escaped(QStringView text);
    static QString HexColor(const QColor& colour);
    static QString AlignWord(GridDescription::Alignment alignment);

protected:
    void BeginDocument() override;
    void EndDocument() override;
    void WriteTitleRow(const QList<GridDescription::Column>& columns) override;
    void WriteRecordRow(const QList<GridDescription::Column>& columns) override;
    void WriteCell(int column, const TColCellParams& params) override;

private:
    void WriteLine(const QString& text);
    void WriteRaw(const QString& text);
    void FontText(const GridDescription::Font& font, const QString& text);
};

} // namespace zanvoro
