#pragma once

#include <QString>

class QTreeWidgetItem;

namespace zanvoro {

// What every node of a class tree carries: the class key (0 for the root) and its text.
// The key is kept in the item's Qt::UserRole; the text is the item's text.
struct TNodeData {
    int NodeID = 0;
    QString NodeText;

    // The record of a node; a null item gives key 0 and no text.
    static TNodeData of(const QTreeWidgetItem* item);
    // A new item, not yet in any tree, showing this record.
    QTreeWidgetItem* makeItem() const;
};

} // namespace zanvoro
