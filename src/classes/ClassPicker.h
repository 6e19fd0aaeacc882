#pragma once

#include <QPointer>
#include <QTreeWidget>

namespace zanvoro {

class TTreeUtils;

// The drop-down class tree of the card view and the new-card dialog: a read-only tree, hidden
// until it is dropped down under a box, that hides again when the focus moves elsewhere in its
// window (not when the window itself loses activation). A double-click anywhere in it, on a node
// or on blank space, picks the selected node when there is one; with none selected it stays open.
class ClassPicker : public QTreeWidget {
    Q_OBJECT
public:
    explicit ClassPicker(QWidget* parent = nullptr);

    // The binding that fills the tree and tells which node is selected.
    void setBinding(TTreeUtils* binding) { m_binding = binding; }
    TTreeUtils* binding() const { return m_binding; }

    // Shows the tree under anchor, at least minWidth wide, and gives it the focus. The widget
    // that had the focus gets it back when a class is picked.
    void dropDownUnder(const QWidget* anchor, int minWidth);
    // Picks the selected node (tvDeptDblClick): emits picked() and hides; nothing without one.
    void pickSelected();

Q_SIGNALS:
    void picked(const QString& name, int key);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TTreeUtils* m_binding = nullptr;
    QPointer<QWidget> m_returnFocus;
};

} // namespace zanvoro
