#pragma once

#include "GridDescription.h"
#include "TGridExport.h"

namespace zanvoro {

class DBGrid;

// Reads a data grid for the export writers: how it looks now and the fields behind its columns.
class DBGridExport {
public:
    // The visible columns in display order with their titles, widths, alignments, fonts and
    // colours, the palette's colours resolved now.
    static GridDescription describe(const DBGrid& grid);
    // The dataset's field number behind each column of describe(), -1 where there is none.
    static QList<int> fields(const DBGrid& grid);
};

// Writes every row the grid lists into the file with a new writer of the given class.
void ExportGridToFile(GridExportClass writerClass, const DBGrid& grid, const QString& fileName);

} // namespace zanvoro
