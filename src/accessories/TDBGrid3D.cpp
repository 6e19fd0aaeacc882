/*
 * Routes wheel and key input on the grid to its dataset, running each move or append inside
 * ErrorDisplay::guard; any input it does not take goes on to DBGrid.
 */
#include "TDBGrid3D.h"

#include "DatasetModel.h"
#include "ErrorDisplay.h"
#include "SqlDataset.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace zanvoro {

TDBGrid3D::TDBGrid3D(QWidget* parent)
    : DBGrid(parent) {}

void TDBGrid3D::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) { // a sideways turn scrolls the columns as usual
        DBGrid::wheelEvent(event);
        return;
    }
    // Accepted even with no active dataset, so a vertical turn never scrolls the view.
    event->accept();
    SqlDataset* rows = dataset();
    if (!rows || !rows->isActive())
        return;
    ErrorDisplay::guard([rows, delta] {
        if (delta < 0)
            rows->next();
        else
            rows->prior();
    });
}

void TDBGrid3D::keyPressEvent(QKeyEvent* event) {
    SqlDataset* rows = dataset();
    const bool editable = datasetModel() && datasetModel()->isEditable();
    if (editable && rows && rows->isActive() && event->modifiers() == Qt::NoModifier &&
        state() != QAbstractItemView::EditingState) {
        // Pending inserts never count as the last row, so the down arrow then goes to DBGrid; an
        // empty dataset counts as on it.
        const bool onLastRow = rows->state() != SqlDataset::State::Insert &&
                               (rows->isEmpty() || rows->currentRow() == rows->recordCount() - 1);
        if (event->key() == Qt::Key_Insert || (event->key() == Qt::Key_Down && onLastRow)) {
            event->accept();
            if (rows->state() != SqlDataset::State::Insert)
                ErrorDisplay::guard([rows] { rows->append(); });
            return;
        }
    }
    DBGrid::keyPressEvent(event);
}

} // namespace zanvoro
