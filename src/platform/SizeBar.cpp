/*
 * Implements a horizontal splitter between a side panel and the rest of a window, with its own
 * handle. The handle paints grooves above and below a central button. A left click on the button
 * switches the panel between zero width and the width it last had; any other press goes to the
 * usual splitter drag. m_restoreWidth holds the width to restore: the constructor sets it, and
 * each collapse updates it.
 */
#include "SizeBar.h"

#include <QMouseEvent>
#include <QPainter>

namespace zanvoro {
namespace {

constexpr int kBarWidth = 8;
constexpr int kButtonHeight = 40;

// The bar: grooves above and below a button in its middle.
class SizeBarHandle : public QSplitterHandle {
public:
    SizeBarHandle(SizeBar* bar)
        : QSplitterHandle(Qt::Horizontal, bar)
        , m_bar(bar) {}

protected:
    // The button spans the handle's full width and is kButtonHeight tall, centred vertically.
    QRect buttonRect() const { return QRect(0, (height() - kButtonHeight) / 2, width(), kButtonHeight); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        const QRect button = buttonRect();
        // Each groove is a dark line with a light line under it, every 4 pixels from 6 pixels in
        // at either end. Lines within 4 pixels of the button are skipped, so it keeps a clear
        // margin.
        for (int y = 6; y < height() - 6; y += 4) {
            if (y > button.top() - 4 && y < button.bottom() + 4)
                continue;
            painter.setPen(palette().dark().color());
            painter.drawLine(2, y, width() - 3, y);
            painter.setPen(palette().light().color());
            painter.drawLine(2, y + 1, width() - 3, y + 1);
        }
        painter.fillRect(button.adjusted(1, 0, -1, 0), palette().mid());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(palette().windowText());
        painter.setPen(Qt::NoPen);
        const QPointF c = QRectF(button).center();
        const bool collapsed = m_bar->isCollapsed();
        const qreal d = collapsed ? 2.0 : -2.0; // points right to restore, left to collapse
        painter.drawPolygon(QPolygonF{QPointF(c.x() - d, c.y() - 4), QPointF(c.x() + d, c.y()),
                                      QPointF(c.x() - d, c.y() + 4)});
    }

    void mousePressEvent(QMouseEvent* event) override {
        // Only a left press inside the button toggles. Every other press reaches QSplitterHandle,
        // so the bar can still be dragged.
        if (event->button() == Qt::LeftButton && buttonRect().contains(event->position().toPoint())) {
            m_bar->toggleCollapsed();
            // Repaints the handle so the arrow turns at once.
            update();
            return;
        }
        QSplitterHandle::mousePressEvent(event);
    }

private:
    SizeBar* m_bar;
};

} // namespace

SizeBar::SizeBar(QWidget* sidePanel, QWidget* rest, int panelWidth, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_restoreWidth(panelWidth) {
    setHandleWidth(kBarWidth);
    setChildrenCollapsible(true);
    addWidget(sidePanel);
    addWidget(rest);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    setSizes({panelWidth, 10000});
}

QSplitterHandle* SizeBar::createHandle() {
    return new SizeBarHandle(this);
}

int SizeBar::panelWidth() const {
    return sizes().value(0);
}

bool SizeBar::isCollapsed() const {
    return panelWidth() == 0;
}

void SizeBar::toggleCollapsed() {
    // The two parts' sum is kept, so the panel's width moves to or from the rest. For example,
    // with 900 in all and 200 to restore, collapsing gives {0, 900} and restoring gives {200,
    // 700}.
    const int total = sizes().value(0) + sizes().value(1);
    if (isCollapsed()) {
        // Clamped at 0, so a restore width larger than the whole splitter never gives the rest a
        // negative size.
        setSizes({m_restoreWidth, std::max(0, total - m_restoreWidth)});
    } else {
        // Stores the current width before collapsing, so a width the user dragged to is the one
        // that comes back.
        m_restoreWidth = panelWidth();
        setSizes({0, total});
    }
}

} // namespace zanvoro
