/*
 * Turns a clean card picture into a photo-like one. The card is drawn turned and skewed onto a
 * shaded desk larger than the card, then blurred, darkened under a lamp-shaped gradient, given
 * grain, and passed through the JPEG coder. Every random choice comes from one generator seeded
 * from seed, in a fixed order, so the same card and seed give the same photo. Adding or moving a
 * draw changes every choice after it.
 */
#include "CameraLook.h"

#include "Random.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>

namespace zanvoro::cardscan {
namespace {

// A box blur of the given radius, once across and once down.
QImage blurred(const QImage& picture, int radius) {
    // photograph asks for radius 0 or 1; at 0 the picture is returned unchanged.
    if (radius <= 0)
        return picture;
    QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage result(source.size(), QImage::Format_RGB32);
    const int width = source.width();
    const int height = source.height();
    // Pass 0 averages along rows into result and pass 1 averages down columns. The swap lets pass
    // 1 read pass 0's output and leaves the final image in source. Edges are clamped: with radius
    // 1 at x = 0, pixel 0 is counted twice and pixel 1 once, and n is always 2 × radius + 1.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int r = 0, g = 0, b = 0, n = 0;
                for (int d = -radius; d <= radius; ++d) {
                    const int sx = pass == 0 ? qBound(0, x + d, width - 1) : x;
                    const int sy = pass == 1 ? qBound(0, y + d, height - 1) : y;
                    const QRgb pixel = reinterpret_cast<const QRgb*>(source.constScanLine(sy))[sx];
                    r += qRed(pixel);
                    g += qGreen(pixel);
                    b += qBlue(pixel);
                    ++n;
                }
                reinterpret_cast<QRgb*>(result.scanLine(y))[x] = qRgb(r / n, g / n, b / n);
            }
        }
        std::swap(source, result);
    }
    return source;
}

void grain(QImage& picture, bench::Random& random, int strength) {
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Adding two uniform draws bunches the noise near zero; strength 4 gives -8..8. The
            // same noise goes to all three channels, so the grain is grey, and each channel is
            // clamped to 0..255.
            const int noise = random.between(-strength, strength) + random.between(-strength, strength);
            row[x] = qRgb(qBound(0, qRed(row[x]) + noise, 255), qBound(0, qGreen(row[x]) + noise, 255),
                          qBound(0, qBlue(row[x]) + noise, 255));
        }
    }
}

} // namespace

QImage CameraLook::photograph(const QImage& card, std::uint32_t seed) {
    // XOR-ing the seed with a constant keeps these draws apart from a generator seeded with the
    // bare seed.
    bench::Random random(seed ^ 0xC0FFEEu);
    // Tenths of a degree, which gives turns from -15.0 to 15.0 degrees.
    const double degrees = random.between(-150, 150) / 10.0;
    // A fifth of the larger side on every side: a 1000×600 card gets margin 200 and a 1400×1000
    // photo, which leaves room for the turn.
    const int margin = qMax(card.width(), card.height()) / 5;
    QImage photo(card.width() + 2 * margin, card.height() + 2 * margin, QImage::Format_RGB32);
    // The desk: a dull colour, darker to one side.
    const QColor desk =
        QColor::fromHsv(random.between(20, 40), random.between(30, 90), random.between(90, 150));
    QLinearGradient deskLight(0, 0, photo.width(), photo.height());
    deskLight.setColorAt(0, desk.lighter(120));
    deskLight.setColorAt(1, desk.darker(130));
    {
        QPainter painter(&photo);
        painter.fillRect(photo.rect(), deskLight);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        // Seen a little from the side: the card's corners moved by up to 5 % of its size.
        const QPolygonF square(QRectF(card.rect()));
        QPolygonF seen;
        const double jitterX = card.width() * 0.05;
        const double jitterY = card.height() * 0.05;
        for (const QPointF& corner : square)
            seen << corner + QPointF(random.between(-100, 100) / 100.0 * jitterX,
                                     random.between(-100, 100) / 100.0 * jitterY);
        QTransform perspective;
        // A polygon built from a rectangle is closed, with five points where the last repeats the
        // first; quadToQuad takes the first four.
        QTransform::quadToQuad(QPolygonF(square.first(4)), QPolygonF(seen.first(4)), perspective);
        QTransform turn;
        turn.translate(photo.width() / 2.0, photo.height() / 2.0);
        turn.rotate(degrees);
        turn.translate(-card.width() / 2.0, -card.height() / 2.0);
        // The product applies perspective first, in card coordinates, and then turn, which centres
        // the card on the photo and rotates it.
        painter.setTransform(perspective * turn);
        painter.drawImage(0, 0, card);
    }
    photo = blurred(photo, random.between(0, 1));
    // Uneven light: a lamp's bright patch on one side, a shadow on the other.
    {
        QPainter painter(&photo);
        // Multiply can only darken: near-white at the gradient's centre barely changes the lamp's
        // patch, and the dimmer edge colour shades the rest.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        QRadialGradient lamp(QPointF(random.below(photo.width()), random.below(photo.height())),
                             qMax(photo.width(), photo.height()) * 0.8);
        lamp.setColorAt(0, QColor(255, 255, 250));
        lamp.setColorAt(1, QColor::fromHsv(40, 20, random.between(150, 200)));
        painter.fillRect(photo.rect(), lamp);
    }
    grain(photo, random, random.between(4, 10));
    return jpeg(photo, random.between(55, 80));
}

// Encodes to JPEG in memory and decodes it back, so the result carries the coder's artefacts; if
// encoding fails, the empty bytes decode to a null image.
QImage CameraLook::jpeg(const QImage& picture, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", quality);
    QImage result;
    result.loadFromData(bytes, "JPG");
    return result;
}

} // namespace zanvoro::cardscan
