/*
 * Turns a DBGrid's look into a GridDescription and passes it, with a row source over the grid's
 * dataset, to ExportGridToFile. describe reads titles, widths, alignments, fonts and colours from
 * the header, the model and the palettes; fields gives the dataset field number of each visible
 * column in the same order, so the i-th described column lines up with the i-th field. Hidden
 * columns are left out of both.
 */
#include "DBGridExport.h"

#include "DBGrid.h"
#include "DatasetRowSource.h"
#include "ExportGridToFile.h"
#include "SqlDataset.h"

#include <QHeaderView>

namespace zanvoro {
namespace {

// Points per pixel at 96 pixels per inch: a 16-pixel font comes out at 12 points.
constexpr double kPointsPerPixel = 72.0 / 96.0;

GridDescription::Alignment alignmentOf(const QVariant& role, Qt::Alignment fallback) {
    // Right wins over centre when both bits are set; a role that gives no value falls back to the
    // default passed in.
    const Qt::Alignment alignment = role.isValid() ? Qt::Alignment(role.toInt()) : fallback;
    if (alignment & Qt::AlignRight)
        return GridDescription::Alignment::Right;
    if (alignment & Qt::AlignHCenter)
        return GridDescription::Alignment::Center;
    return GridDescription::Alignment::Left;
}

GridDescription::Font fontOf(const QFont& font, const QColor& colour) {
    GridDescription::Font result;
    result.face = font.family();
    // A font sized in pixels reports a point size of -1, so its pixel size is converted instead.
    result.pointSize = font.pointSize() > 0 ? font.pointSize() : qRound(font.pixelSize() * kPointsPerPixel);
    result.colour = colour;
    result.bold = font.bold();
    result.italic = font.italic();
    result.underline = font.underline();
    result.strikeOut = font.strikeOut();
    return result;
}

// The grid's visible columns (logical numbers), in display order.
QList<int> visibleColumns(const DBGrid& grid) {
    const QHeaderView* header = grid.horizontalHeader();
    QList<int> columns;
    // Walking visual positions and mapping each to its logical number gives the order the user
    // sees after dragging columns about.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns.append(logical);
    }
    return columns;
}

} // namespace

GridDescription DBGridExport::describe(const DBGrid& grid) {
    const QHeaderView* header = grid.horizontalHeader();
    const QAbstractItemModel* model = grid.model();
    const SqlDataset* dataset = grid.dataset();
    const QList<int> fieldNumbers = fields(grid);

    GridDescription description;
    description.name = grid.objectName();
    description.showTitles = !header->isHidden();
    description.columnLines = grid.showGrid();
    description.rowLines = grid.showGrid();
    description.flat = grid.frameShape() == QFrame::NoFrame;
    description.look3d = grid.frameShadow() == QFrame::Sunken;
    description.fixedColour = header->palette().color(QPalette::Button);

    const QList<int> columns = visibleColumns(grid);
    for (int i = 0; i < columns.size(); ++i) {
        const int logical = columns.at(i);
        GridDescription::Column column;
        column.title = model->headerData(logical, Qt::Horizontal).toString();
        column.titleAlignment = alignmentOf(model->headerData(logical, Qt::Horizontal, Qt::TextAlignmentRole),
                                            header->defaultAlignment());
        column.titleFont = fontOf(header->font(), header->palette().color(QPalette::ButtonText));
        column.width = header->sectionSize(logical);
        // Cell alignment is read from the first row only; with no rows it falls back to left.
        const QVariant cellAlignment =
            model->rowCount() > 0 ? model->index(0, logical).data(Qt::TextAlignmentRole) : QVariant();
        column.alignment = alignmentOf(cellAlignment, Qt::AlignLeft);
        column.colour = grid.palette().color(QPalette::Base);
        column.font = fontOf(grid.font(), grid.palette().color(QPalette::Text));
        // fieldNumbers was built from the same visible columns in the same order, so entry i
        // belongs to this column; -1 marks one with no bound field.
        const int field = fieldNumbers.at(i);
        if (field < 0)
            column.kind = GridDescription::FieldKind::None;
        else if (dataset->fieldType(field) == FieldType::Integer)
            column.kind = GridDescription::FieldKind::Integer;
        else
            column.kind = GridDescription::FieldKind::Other;
        description.columns.append(column);
    }
    return description;
}

QList<int> DBGridExport::fields(const DBGrid& grid) {
    const SqlDataset* dataset = grid.dataset();
    const DatasetModel* model = grid.datasetModel();
    QList<int> fields;
    for (const int logical : visibleColumns(grid)) {
        // A column is unbound (-1) when there is no dataset, it is not active, the grid has no
        // DatasetModel, or the logical column lies past the model's list.
        const bool bound = dataset && dataset->isActive() && model && logical < model->columns().size();
        fields.append(bound ? dataset->fieldIndex(model->columns().at(logical).field) : -1);
    }
    return fields;
}

void ExportGridToFile(GridExportClass writerClass, const DBGrid& grid, const QString& fileName) {
    const GridDescription description = DBGridExport::describe(grid);
    DatasetRowSource rows(grid.dataset(), DBGridExport::fields(grid));
    ExportGridToFile(writerClass, description, rows, fileName);
}

} // namespace zanvoro
