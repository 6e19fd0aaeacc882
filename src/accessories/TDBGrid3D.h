#pragma once

#include "DBGrid.h"

namespace zanvoro {

// The data grid of the postal code list. A wheel message moves the current row by exactly one,
// whatever the size of the turn it reports: towards the user to the next row, away from the user
// to the previous one. When editable, Insert, and the down arrow on the last row, append a row.
class TDBGrid3D : public DBGrid {
    Q_OBJECT
public:
    explicit TDBGrid3D(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zanvoro
