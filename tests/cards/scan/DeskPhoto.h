#pragma once

#include <QImage>
#include <QPolygonF>

namespace zanvoro::test {

// What a card lies on.
enum class Desk {
    Wood,    // a dull brown, darker to one side
    White,   // a light table top, lighter than many a dark card
    Checked, // a cloth of dark and light squares, edges everywhere
};

// A photo of `card` lying on a desk, its corners where `seen` puts them (top left first,
// clockwise), in a picture of `size`, a lamp's light over all. Unlike the test cards' camera look,
// the corners are known exactly.
QImage photographed(const QImage& card, const QPolygonF& seen, QSize size, Desk desk = Desk::Wood);

} // namespace zanvoro::test
