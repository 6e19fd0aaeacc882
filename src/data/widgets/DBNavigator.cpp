/*
 * Builds four icon buttons that move a bound dataset to its first, prior, next or last row, and
 * enables each from where the dataset stands. Clicks run the move inside ErrorDisplay::guard, so a
 * failing move is shown instead of escaping the click handler. The dataset's move, reset and
 * append signals re-run updateButtons, which also runs at construction, when no dataset is bound
 * and all four buttons start disabled.
 */
#include "DBNavigator.h"

#include "ErrorDisplay.h"
#include "SqlDataset.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace zanvoro {
namespace {

// A triangle pointing forward or back, with a bar before it for "first" and "last".
QIcon arrowIcon(bool bar, bool forward) {
    // Drawn on a transparent 12×12 square so only the triangle and bar show; the triangle spans x
    // 3 to 9, leaving room for the 2-pixel bar at x 9 to 11 going forward or 1 to 3 going back.
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x20, 0x30, 0x60));
    painter.setPen(Qt::NoPen);
    QPolygonF triangle;
    if (forward)
        triangle << QPointF(3, 2) << QPointF(9, 6) << QPointF(3, 10);
    else
        triangle << QPointF(9, 2) << QPointF(3, 6) << QPointF(9, 10);
    painter.drawPolygon(triangle);
    if (bar)
        painter.drawRect(forward ? QRectF(9, 2, 2, 8) : QRectF(1, 2, 2, 8));
    return QIcon(pixmap);
}

} // namespace

DBNavigator::DBNavigator(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    firstButton = makeButton(1, false, QStringLiteral("First record"));
    firstButton->setObjectName(QStringLiteral("firstButton"));
    priorButton = makeButton(0, false, QStringLiteral("Prior record"));
    priorButton->setObjectName(QStringLiteral("priorButton"));
    nextButton = makeButton(0, true, QStringLiteral("Next record"));
    nextButton->setObjectName(QStringLiteral("nextButton"));
    lastButton = makeButton(1, true, QStringLiteral("Last record"));
    lastButton->setObjectName(QStringLiteral("lastButton"));
    for (QToolButton* button : {firstButton, priorButton, nextButton, lastButton})
        layout->addWidget(button);
    updateButtons();
}

// Only whether bars is above zero matters. NoFocus keeps a click from taking the focus from a
// grid, whose focus-out drops an untouched new row.
QToolButton* DBNavigator::makeButton(int bars, bool forward, const QString& tip) {
    auto* button = new QToolButton(this);
    button->setIcon(arrowIcon(bars > 0, forward));
    button->setToolTip(tip);
    button->setFixedSize(24, 22);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The click handlers capture the dataset pointer passed in, not m_dataset.
void DBNavigator::bind(SqlDataset* dataset) {
    m_dataset = dataset;
    connect(firstButton, &QToolButton::clicked, this,
            [dataset] { ErrorDisplay::guard([dataset] { dataset->first(); }); });
    connect(priorButton, &QToolButton::clicked, this,
            [dataset] { ErrorDisplay::guard([dataset] { dataset->prior(); }); });
    connect(nextButton, &QToolButton::clicked, this,
            [dataset] { ErrorDisplay::guard([dataset] { dataset->next(); }); });
    connect(lastButton, &QToolButton::clicked, this,
            [dataset] { ErrorDisplay::guard([dataset] { dataset->last(); }); });
    connect(dataset, &SqlDataset::currentChanged, this, &DBNavigator::updateButtons);
    connect(dataset, &SqlDataset::reset, this, &DBNavigator::updateButtons);
    connect(dataset, &SqlDataset::rowsAppended, this, &DBNavigator::updateButtons);
    updateButtons();
}

void DBNavigator::updateButtons() {
    const bool active = m_dataset && m_dataset->isActive();
    const int row = active ? m_dataset->currentRow() : -1;
    // Rows whose keys are still being read count as rows after this one.
    const bool more = active && (row + 1 < m_dataset->knownRowCount() || !m_dataset->allKeysRead());
    // First and Prior need a row before the current one: on row 0, or -1 when inactive, both are
    // off.
    firstButton->setEnabled(active && row > 0);
    priorButton->setEnabled(active && row > 0);
    nextButton->setEnabled(more);
    lastButton->setEnabled(more);
}

} // namespace zanvoro
