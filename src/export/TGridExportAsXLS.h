#pragma once

#include "TGridExport.h"

namespace zanvoro {

// A bare worksheet stream of spreadsheet (BIFF) records: BOF, the code page (936, GBK), one
// record per cell, EOF. Titles and texts are LABELs, whole numbers RK (or NUMBER when they do not
// fit), other numbers NUMBER, null values BLANK. A worksheet has 65,536 rows, so a grid with more
// rows than fit under its title row is refused before the file is created.
class TGridExportAsXLS : public TGridExport {
public:
    static constexpr int kMaxRows = 65536;
    // The most bytes of text one LABEL record holds.
    static constexpr int kMaxLabelBytes = 0xFFFF - 8;

    void WriteGrid(QIODevice& stream) override;

protected:
    void CheckGrid() const override;
    void BeginDocument() override;
    void EndDocument() override;
    void WriteTitleRow(const QList<GridDescription::Column>& columns) override;
    void WriteCell(int column, const TColCellParams& params) override;

    quint16 RowNo = 0;
    quint16 ColNo = 0;

private:
    void NextCell();
    void WriteRecord(quint16 type, QByteArrayView data);
    void WriteLabel(const QString& text);
    void WriteNumber(double value);
    void WriteRk(qint32 value);
    void WriteBlank();
};

} // namespace zanvoro
