#pragma once

#include "ClassTableFixture.h"
#include "TTreeUtils.h"

#include <QTreeWidget>

namespace zanvoro::test {

// The class table of ClassTableFixture with one class tree view and its binding.
class ClassTreeFixture : public ClassTableFixture {
protected:
    ClassTreeFixture();

    // Fills the view and waits until the classes are shown.
    void fill();
    QTreeWidgetItem* root() const { return tree.topLevelItem(0); }
    QTreeWidgetItem* node(int id);
    // "text:key(child,child)" for the whole view, depth first.
    QString shape() const;
    static bool allExpanded(const QTreeWidgetItem* item);

    static const QString kRoot;

    QTreeWidget tree;
    TTreeUtils utils;
};

} // namespace zanvoro::test
