/*
 * Paints a 1200 × 800 picture with no card and no text: a sky fading from blue to green, top to
 * bottom, and a yellow disc of radius 250 at its centre.
 */
#include "Landscape.h"

#include <QLinearGradient>
#include <QPainter>

namespace zanvoro::test {

QImage landscape() {
    QImage picture(1200, 800, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor(90, 140, 220));
    sky.setColorAt(1, QColor(40, 120, 60));
    painter.fillRect(picture.rect(), sky);
    painter.setBrush(QColor(250, 220, 90));
    painter.drawEllipse(QPoint(600, 400), 250, 250);
    return picture;
}

} // namespace zanvoro::test
