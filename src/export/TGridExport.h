#pragma once

#include "Gb18030Encoder.h"
#include "GridDescription.h"

#include <QByteArray>
#include <QStringView>
#include <memory>

class QIODevice;

namespace zanvoro {

class ExportRowSource;
class TGridExport;

// A writer class chosen at run time: makes a new writer of that class.
using GridExportClass = std::unique_ptr<TGridExport> (*)();

// The class value of a writer class: GridExportClassOf<TGridExportAsCSV>.
template <class Writer> std::unique_ptr<TGridExport> GridExportClassOf() {
    return std::make_unique<Writer>();
}

// What a writer's cell step is given for one data cell; refilled for every cell.
struct TColCellParams {
    QString Text;
    GridDescription::Alignment Alignment = GridDescription::Alignment::Left;
    QColor Background;
    GridDescription::Font Font;
};

// The frame of every export format: the title row and then every row of the grid, written as
// bytes straight to a device as it goes, text in GB18030 (GBK for every character GBK has).
// This base writes nothing of its own; each format overrides the steps it needs.
class TGridExport {
public:
    TGridExport();
    virtual ~TGridExport();
    TGridExport(const TGridExport&) = delete;
    TGridExport& operator=(const TGridExport&) = delete;

    // The grid to export; both must outlive the export.
    void Attach(const GridDescription& grid, ExportRowSource& rows);

    // The export sequence: the document's start, the title row, every row, the document's end.
    virtual void WriteGrid(QIODevice& stream);
    // Writes the grid into the file, replacing it. The file is written under a temporary name
    // and put in place at the end, so an error leaves an older file of that name as it was.
    virtual void WriteToFile(const QString& fileName);

protected:
    // Raises an error when this format cannot hold the grid; runs before the file is created.
    virtual void CheckGrid() const;
    virtual void BeginDocument();
    virtual void EndDocument();
    virtual void WriteTitleRow(const QList<GridDescription::Column>& columns);
    // One row for the current record: fills the cell parameters and calls WriteCell per column.
    virtual void WriteRecordRow(const QList<GridDescription::Column>& columns);
    virtual void WriteCell(int column, const TColCellParams& params);

    void WriteBytes(QByteArrayView bytes);
    void WriteText(QStringView text);
    // The bytes WriteText would write.
    QByteArray Encoded(QStringView text);

    const GridDescription& Grid() const { return *m_grid; }
    ExportRowSource& Rows() const { return *m_rows; }

    // The exported columns: the grid's visible columns in display order.
    QList<GridDescription::Column> Columns;
    TColCellParams CellParams;

private:
    void Flush();
    // Room for `bytes` more bytes at the end of the buffer; gives where they go.
    char* Reserve(qsizetype bytes);
    QString WriteFailure(const QString& reason) const;

    const GridDescription* m_grid = nullptr;
    ExportRowSource* m_rows = nullptr;
    QIODevice* m_stream = nullptr;
    QString m_fileName;
    QByteArray m_buffer; // its whole size is room; m_used bytes of it are written
    qsizetype m_used = 0;
    Gb18030Encoder m_encoder;
};

} // namespace zanvoro
