#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPolygon>

namespace zanvoro {

// The QR codes of a picture: their bytes as stored (a vCard, a MECARD, a web address ...) and
// where they stand, so the text reading can leave them out.
class CardQrReader {
public:
    struct Code {
        QByteArray bytes;
        QPolygon corners;
    };
    // One look at the picture as it is.
    static QList<Code> read(const QImage& grey);
    // Looks again when the first finds nothing: at twice the size, and with another threshold.
    static QList<Code> readThoroughly(const QImage& grey);
};

} // namespace zanvoro
