#pragma once

#include "TreeFillResult.h"

#include <QObject>

class QTreeWidget;

namespace zanvoro {

// One per class tree view, owned by the view (a child object, so it goes when the view goes).
// It numbers the fills of its view, puts the latest fill's classes into the view, and announces
// that with treeFilled(). Lives on the interface thread.
class TreeFillNotifier : public QObject {
    Q_OBJECT
public:
    // The notifier of tree, made on first use.
    static TreeFillNotifier* of(QTreeWidget* tree);
    ~TreeFillNotifier() override;

    // Starts a new fill of the view: earlier fills are told to stop and their classes will not be
    // shown. Returns the number the new fill hands back with its classes.
    int claim();
    // Shows the classes read by a fill, unless a newer fill has been claimed since.
    void apply(const TreeFillResult& result);

Q_SIGNALS:
    void superseded();
    // The view now shows the classes of the latest fill.
    void treeFilled();

private:
    explicit TreeFillNotifier(QTreeWidget* tree);

    QTreeWidget* m_tree;
    int m_generation = 0;
};

} // namespace zanvoro
