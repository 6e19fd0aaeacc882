#include "DeskPhoto.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>

namespace zanvoro::test {

QImage photographed(const QImage& card, const QPolygonF& seen, QSize size) {
    QImage photo(size, QImage::Format_RGB32);
    QLinearGradient desk(0, 0, size.width(), size.height());
    desk.setColorAt(0, QColor(150, 130, 100));
    desk.setColorAt(1, QColor(80, 70, 55));
    QPainter painter(&photo);
    painter.fillRect(photo.rect(), desk);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    QTransform view;
    QTransform::quadToQuad(QPolygonF(QRectF(card.rect())).first(4), seen, view);
    painter.setTransform(view);
    painter.drawImage(0, 0, card);
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    QRadialGradient lamp(QPointF(size.width() * 0.8, size.height() * 0.2), size.width());
    lamp.setColorAt(0, QColor(255, 255, 250));
    lamp.setColorAt(1, QColor(170, 160, 140));
    painter.fillRect(photo.rect(), lamp);
    painter.end();
    return photo.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace zanvoro::test
