#include "PictureCleaner.h"

#include "LeptPicture.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <leptonica/allheaders.h>

namespace zanvoro {
namespace {

// Paper darker than this grey level is dark paper. A white card in a dim photo stays well above.
constexpr int kDarkPaper = 100;
// A slant is taken when the sweep is sure of it, or fairly sure of one of a few degrees at least.
constexpr float kSureSlant = 2.5f;
constexpr float kFairSlant = 1.2f;
constexpr float kClearSlant = 4.0f;

} // namespace

QImage PictureCleaner::evenLight(const QImage& picture) {
    const LeptPicture grey = LeptPicture::fromGrey(picture);
    if (!grey)
        return picture.convertToFormat(QImage::Format_Grayscale8);
    const LeptPicture even(pixBackgroundNormSimple(grey.get(), nullptr, nullptr));
    if (!even)
        return grey.toGrey();
    // The background comes out a light grey: made white, and the ink kept dark.
    const LeptPicture stretched(pixGammaTRC(nullptr, even.get(), 1.0f, 60, 190));
    return stretched ? stretched.toGrey() : even.toGrey();
}

bool PictureCleaner::darkPaper(const QImage& grey) {
    if (grey.isNull())
        return false;
    // Print, however heavy, covers far less than a quarter of a card; a white card on a dark desk
    // in a photo read whole leaves more than a quarter light.
    qint64 dark = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        dark += std::count_if(row, row + grey.width(), [](uchar level) { return level < kDarkPaper; });
    }
    return dark * 4 > qint64(grey.width()) * grey.height() * 3;
}

QImage PictureCleaner::withoutRules(const QImage& grey) {
    const LeptPicture picture = LeptPicture::fromGrey(grey);
    const LeptPicture ink(picture ? pixConvertTo1(picture.get(), 128) : nullptr);
    if (!ink)
        return grey;
    // Longer than any stroke of a character set large.
    const int across = std::max(200, grey.width() / 4);
    const int down = std::max(150, grey.height() / 4);
    const LeptPicture standing(pixOpenBrick(nullptr, ink.get(), 1, down));
    const LeptPicture lying(pixOpenBrick(nullptr, ink.get(), across, 1));
    if (!standing || !lying)
        return grey;
    const LeptPicture rules(pixOr(nullptr, standing.get(), lying.get()));
    l_int32 empty = 1;
    if (!rules || pixZero(rules.get(), &empty) != 0 || empty)
        return grey;
    const LeptPicture wider(pixDilateBrick(nullptr, rules.get(), 7, 7));
    if (!wider)
        return grey;
    pixPaintThroughMask(picture.get(), wider.get(), 0, 0, 255);
    return picture.toGrey();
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
    // A few lines on a large picture (a card turned on a table it cannot be cut from) give a
    // clear angle at a lower confidence; on a straight card such a reading stays within a degree.
    const bool sure =
        confidence >= kSureSlant || (confidence >= kFairSlant && std::abs(angle) >= kClearSlant);
    return sure ? angle : 0;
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
