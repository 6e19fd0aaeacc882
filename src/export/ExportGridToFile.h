#pragma once

#include "TGridExport.h"

namespace zanvoro {

class ExportRowSource;

// Writes every row of the grid into the file with a new writer of the given class. Errors reach
// the caller; the file then keeps what it held before.
void ExportGridToFile(GridExportClass writerClass, const GridDescription& grid, ExportRowSource& rows,
                      const QString& fileName);

} // namespace zanvoro
