#include "ClassPicker.h"

#include "TNodeData.h"
#include "TTreeUtils.h"

#include <QApplication>
#include <QFocusEvent>

namespace zanvoro {

ClassPicker::ClassPicker(QWidget* parent)
    : QTreeWidget(parent) {
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::ClickFocus);
    hide();
}

void ClassPicker::dropDownUnder(const QWidget* anchor, int minWidth) {
    QWidget* focused = QApplication::focusWidget();
    if (focused != this)
        m_returnFocus = focused;
    const QPoint below = anchor->mapTo(parentWidget(), QPoint(0, anchor->height()));
    setGeometry(below.x(), below.y(), std::max(anchor->width(), minWidth), 200);
    raise();
    show();
    setFocus(Qt::OtherFocusReason);
}

void ClassPicker::pickSelected() {
    QTreeWidgetItem* node = m_binding ? m_binding->selectedNode() : nullptr;
    if (!node)
        return;
    const QString name = TNodeData::of(node).NodeText;
    const int key = m_binding->GetSelectedID();
    // The focus goes back where the user was before the tree dropped down, never on to whatever
    // follows the tree in the focus chain.
    if (m_returnFocus && m_returnFocus->isVisible() && m_returnFocus->isEnabled())
        m_returnFocus->setFocus(Qt::OtherFocusReason);
    hide();
    Q_EMIT picked(name, key);
}

void ClassPicker::focusOutEvent(QFocusEvent* event) {
    QTreeWidget::focusOutEvent(event);
    // Another window taking the activation, or a menu, leaves the tree open.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        hide();
}

void ClassPicker::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    pickSelected();
}

} // namespace zanvoro
