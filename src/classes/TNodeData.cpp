/*
 * Keeps a class key in column 0's Qt::UserRole and its text as the item's column-0 text, in both
 * directions.
 */
#include "TNodeData.h"

#include <QTreeWidgetItem>

namespace zanvoro {

TNodeData TNodeData::of(const QTreeWidgetItem* item) {
    if (!item)
        return {};
    return {item->data(0, Qt::UserRole).toInt(), item->text(0)};
}

QTreeWidgetItem* TNodeData::makeItem() const {
    auto* item = new QTreeWidgetItem(QStringList{NodeText});
    item->setData(0, Qt::UserRole, NodeID);
    return item;
}

} // namespace zanvoro
