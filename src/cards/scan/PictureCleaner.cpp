#include "PictureCleaner.h"

#include "LeptPicture.h"

#include <QPainter>
#include <QTransform>
#include <cmath>
#include <leptonica/allheaders.h>

namespace zanvoro {

QImage PictureCleaner::evenLight(const QImage& picture) {
    const LeptPicture grey = LeptPicture::fromGrey(picture);
    if (!grey)
        return picture.convertToFormat(QImage::Format_Grayscale8);
    const LeptPicture even(pixBackgroundNormSimple(grey.get(), nullptr, nullptr));
    return even ? even.toGrey() : grey.toGrey();
}

double PictureCleaner::slant(const QImage& grey) {
    const LeptPicture picture = LeptPicture::fromGrey(grey);
    if (!picture)
        return 0;
    const LeptPicture binary(pixConvertTo1(picture.get(), 160));
    if (!binary)
        return 0;
    l_float32 angle = 0;
    l_float32 confidence = 0;
    // A sweep over +-20 degrees at a quarter of the size, then a search down to 0.05 degrees.
    if (pixFindSkewSweepAndSearch(binary.get(), &angle, &confidence, 4, 2, 20.0f, 1.0f, 0.05f) != 0)
        return 0;
    return confidence >= 2.5f ? angle : 0;
}

QImage PictureCleaner::turned(const QImage& picture, double degrees) {
    if (std::abs(degrees) < 0.05)
        return picture;
    QTransform turn;
    turn.rotate(degrees);
    const QRect bounds = turn.mapRect(QRectF(picture.rect())).toAlignedRect();
    QImage result(bounds.size(), QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(result.width() / 2.0, result.height() / 2.0);
    painter.rotate(degrees);
    painter.drawImage(QPointF(-picture.width() / 2.0, -picture.height() / 2.0), picture);
    painter.end();
    return picture.format() == QImage::Format_Grayscale8 ? result.convertToFormat(QImage::Format_Grayscale8)
                                                         : result;
}

} // namespace zanvoro
