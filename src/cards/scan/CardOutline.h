#pragma once

#include <QImage>
#include <QPolygonF>
#include <QTransform>

namespace zanvoro {

// The card in a photo of it lying on a desk: its four corners found where the card's paper meets
// the background around it, and the card cut out of the photo and laid flat, as if scanned.
class CardOutline {
public:
    // The corners of the card (top left, top right, bottom right, bottom left, as the picture
    // stands), or an empty polygon when the picture shows no card standing clear of a background
    // all round (a scan, a card cut off by the picture's edge, a picture of anything else).
    static QPolygonF corners(const QImage& grey);

    // The part of `picture` within `corners` drawn as an upright rectangle: the card seen from
    // straight above. Its sides are the mean lengths of the quadrilateral's opposite sides.
    static QImage flattened(const QImage& picture, const QPolygonF& corners);

    // How a point of the photo moves into the flattened picture.
    static QTransform flattening(const QPolygonF& corners);
};

} // namespace zanvoro
