/*
 * Shows a picture at its own size and passes on every mouse movement over it as mouseMoved, with
 * the buttons held.
 */
#include "BannerImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace zanvoro {

BannerImage::BannerImage(QWidget* parent)
    : QWidget(parent) {
    // Without tracking, moves with no button held would never arrive.
    setMouseTracking(true);
}

void BannerImage::setPicture(const QImage& picture) {
    m_picture = picture;
    setFixedSize(picture.size());
    update();
}

void BannerImage::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void BannerImage::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT mouseMoved(event->position().toPoint(), event->buttons());
    QWidget::mouseMoveEvent(event);
}

} // namespace zanvoro
