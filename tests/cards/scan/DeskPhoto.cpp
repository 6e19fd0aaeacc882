/*
 * Paints a desk, draws the card warped so that its corners land on `seen`, then multiplies a
 * lamp's light over the whole picture and returns it in grey. The desk is painted first, so the
 * card covers it, and the light is laid last, so it dims desk and card alike.
 */
#include "DeskPhoto.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>

namespace zanvoro::test {
namespace {

void paintDesk(QPainter& painter, QSize size, Desk desk) {
    const QRect all(QPoint(0, 0), size);
    QLinearGradient light(0, 0, size.width(), size.height());
    switch (desk) {
    case Desk::Wood:
        light.setColorAt(0, QColor(150, 130, 100));
        light.setColorAt(1, QColor(80, 70, 55));
        painter.fillRect(all, light);
        break;
    case Desk::White:
        light.setColorAt(0, QColor(235, 232, 225));
        light.setColorAt(1, QColor(205, 200, 190));
        painter.fillRect(all, light);
        break;
    case Desk::Checked: {
        painter.fillRect(all, QColor(215, 210, 200));
        constexpr int kSquare = 60;
        // Squares are 60 pixels; rows with an odd index start one square in (y = 60 gives x = 60,
        // 180, 300…), so the dark squares alternate like a chessboard.
        for (int y = 0; y < size.height(); y += kSquare)
            for (int x = (y / kSquare) % 2 * kSquare; x < size.width(); x += 2 * kSquare)
                painter.fillRect(QRect(x, y, kSquare, kSquare), QColor(70, 60, 90));
        break;
    }
    }
}

} // namespace

QImage photographed(const QImage& card, const QPolygonF& seen, QSize size, Desk desk) {
    QImage photo(size, QImage::Format_RGB32);
    QPainter painter(&photo);
    paintDesk(painter, size, desk);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    QTransform view;
    // The rectangle as a polygon closes on its first point; first(4) keeps top left, top right,
    // bottom right and bottom left, in the order `seen` is given.
    QTransform::quadToQuad(QPolygonF(QRectF(card.rect())).first(4), seen, view);
    painter.setTransform(view);
    painter.drawImage(0, 0, card);
    // Reset so that the lamp's light covers the whole photo and not only the card's quad.
    painter.resetTransform();
    // Multiply only darkens: near the lamp's centre (0.8 of the width across, 0.2 of the height
    // down) a pixel keeps almost all its value, and toward one width away it falls to about
    // 170/255 of it.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    QRadialGradient lamp(QPointF(size.width() * 0.8, size.height() * 0.2), size.width());
    lamp.setColorAt(0, QColor(255, 255, 250));
    lamp.setColorAt(1, QColor(170, 160, 140));
    painter.fillRect(photo.rect(), lamp);
    painter.end();
    return photo.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace zanvoro::test
