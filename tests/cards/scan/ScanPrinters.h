#pragma once

#include "CardRecord.h"
#include "QtPrinters.h"

#include <QPolygonF>
#include <ostream>

// Corners found in a failed expectation, as points.
inline void PrintTo(const QPointF& point, std::ostream* os) {
    *os << "(" << point.x() << ", " << point.y() << ")";
}

namespace zanvoro {

// A card in a failed expectation: its fields by name, the empty ones left out.
inline void PrintTo(const CardRecord& card, std::ostream* os) {
    *os << "{";
    for (const CardRecord::Column& column : CardRecord::textColumns())
        if (!(card.*column.field).isEmpty())
            *os << " " << column.name << "=\"" << (card.*column.field).toStdString() << "\"";
    *os << " }";
}

} // namespace zanvoro
