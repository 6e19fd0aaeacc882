#pragma once

#include <QImage>
#include <QWidget>

namespace zanvoro {

// A picture shown at its size that reports every mouse movement over it, buttons held or not.
class BannerImage : public QWidget {
    Q_OBJECT
public:
    explicit BannerImage(QWidget* parent = nullptr);

    // The picture shown; the widget takes its size.
    void setPicture(const QImage& picture);
    // The picture, to be drawn into in place; call update() afterwards.
    QImage& picture() { return m_picture; }

    QSize sizeHint() const override { return m_picture.size(); }

Q_SIGNALS:
    void mouseMoved(const QPoint& position, Qt::MouseButtons buttons);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
};

} // namespace zanvoro
