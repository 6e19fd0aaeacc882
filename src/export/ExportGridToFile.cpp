#include "ExportGridToFile.h"

namespace zanvoro {

// Makes a fresh writer from the class, attaches the grid and its rows, and writes the file.
void ExportGridToFile(GridExportClass writerClass, const GridDescription& grid, ExportRowSource& rows,
                      const QString& fileName) {
    const std::unique_ptr<TGridExport> writer = writerClass();
    writer->Attach(grid, rows);
    writer->WriteToFile(fileName);
}

} // namespace zanvoro
