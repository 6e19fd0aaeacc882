#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace zanvoro {

// A grid as the export writers see it: what it looks like at the moment of the export, with every
// colour already resolved to RGB. The rows come separately (ExportRowSource).
struct GridDescription {
    enum class Alignment { Left, Right, Center };

    // What a column's field holds, as far as a spreadsheet cares: whole numbers, other numbers,
    // anything else (written as its text), or no field at all.
    enum class FieldKind { None, Integer, Float, Other };

    struct Font {
        QString face;
        int pointSize = 10; // whole points
        QColor colour;      // invalid: no colour at all
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
    };

    struct Column {
        QString title;
        Alignment titleAlignment = Alignment::Left;
        Font titleFont;
        int width = 64; // pixels
        Alignment alignment = Alignment::Left;
        QColor colour; // the cells' background
        Font font;
        FieldKind kind = FieldKind::Other;
    };

    QString name; // the grid's component name
    bool showTitles = true;
    bool columnLines = true;
    bool rowLines = true;
    bool flat = false;
    bool look3d = true;
    QColor fixedColour; // behind the titles
    // The visible columns, in display order.
    QList<Column> columns;
};

} // namespace zanvoro
