#pragma once

#include <QString>
#include <QVariant>

namespace zanvoro {

// The rows of a grid, read once from the first to the last while a writer exports them. Column
// numbers are those of GridDescription::columns. A source raises an error when a row cannot be
// read; the export then stops.
class ExportRowSource {
public:
    virtual ~ExportRowSource() = default;

    // How many rows an export will read.
    virtual int rowCount() const = 0;
    // Moves to the first row on the first call and to the following row after that; false when
    // there is no such row.
    virtual bool nextRow() = 0;
    // The text the grid shows in the cell of the current row; empty for a null value.
    virtual QString text(int column) const = 0;
    // The stored value of the cell (a null QVariant for a null value or a column without field).
    virtual QVariant value(int column) const = 0;
};

} // namespace zanvoro
