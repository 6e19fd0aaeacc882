#pragma once

#include "GridDescription.h"
#include "TGridExport.h"
#include "TableRows.h"

#include <QByteArray>
#include <QStringList>

namespace zanvoro::test {

// The card grid as the main window shows it by default: eleven text columns, 宋体 10 points,
// black text on white, the titles on a light grey.
GridDescription cardGrid();
// A card with only the given name: the other ten fields null.
QVariantList onlyName(const QString& name);
// Everything a writer of the class writes for the grid and rows.
QByteArray exported(GridExportClass writerClass, const GridDescription& grid, QList<QVariantList> rows);
// Text in the export's code page.
QByteArray gb(const QString& text);
// Lines joined by CR LF, with none after the last.
QByteArray crlf(const QList<QByteArray>& lines);

} // namespace zanvoro::test
