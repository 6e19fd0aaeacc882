#pragma once

#include "TextLine.h"

#include <QImage>
#include <QList>
#include <QRect>

namespace zanvoro {

// Lines set far larger than a card's text (a name), found from the ink of the picture rather than
// from the text engine's own lines: the engine often cuts such a line in two, reads it with the
// small title beside it, or drops it. Works on a grey picture with dark text on a light ground.
class LargeLines {
public:
    // The boxes, drawn tight to their ink, of the rows of a block whose characters stand at least a
    // fifth higher than the card's text (`bodySize`, the height of a usual line), each row cut apart
    // where a gap wider than half its height parts it; only the parts that are large themselves.
    // A row that the engine read as two lines one above the other, each sure and of body size, is
    // two lines set close, not a large one: `lines` are the engine's.
    static QList<QRect> find(const QImage& grey, const QRect& block, int bodySize,
                             const QList<TextLine>& lines);

    // Whether the engine's line stands for the same text as a large part (it lies mostly inside).
    static bool within(const QRect& line, const QRect& part);
    // Whether the engine's line holds some of a large part and runs on beside it.
    static bool overlaps(const QRect& line, const QRect& part);
};

} // namespace zanvoro
