#pragma once

#include <QImage>
#include <QPolygonF>

namespace zanvoro::test {

// A photo of `card` lying on a desk, its corners where `seen` puts them (top left first,
// clockwise), in a picture of `size`: the desk darker to one side, a lamp's light over all. Unlike
// the test cards' camera look, the corners are known exactly.
QImage photographed(const QImage& card, const QPolygonF& seen, QSize size);

} // namespace zanvoro::test
