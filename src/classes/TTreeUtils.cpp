/*
 * Binds a QTreeWidget to the class table. Fills are handed to a TTreeFill that reads the
 * connection's file on its own connection, key lists are read with a ClassTable, and writes go
 * through a ClassTableWriter made per call. The first top-level item stands for key 0 and has no
 * row. Add and delete change the table first and the view only after that succeeds, keeping the
 * outcome in m_lastStatus.
 */
#include "TTreeUtils.h"

#include "AppError.h"
#include "ClassTable.h"
#include "ClassTableWriter.h"
#include "DbConnection.h"
#include "TNodeData.h"
#include "TTreeFill.h"
#include "TreeFillNotifier.h"

#include <QTreeWidget>

namespace zanvoro {
TTreeUtils::TTreeUtils(QTreeWidget* tree, DbConnection& connection, QString table, QString keyField,
                       QString parentField, QString displayField, QString rootCaption)
    : m_tree(tree)
    , m_connection(connection)
    , m_table(std::move(table))
    , m_keyField(std::move(keyField))
    , m_parentField(std::move(parentField))
    , m_displayField(std::move(displayField))
    , m_rootCaption(std::move(rootCaption)) {}

void TTreeUtils::FillTree() {
    auto* fill = new TTreeFill(m_tree, m_connection.filePath(), m_table, m_rootCaption, m_keyField,
                               m_parentField, m_displayField);
    fill->start();
}

std::unique_ptr<TTreeUtils> TTreeUtils::forClassSet(QTreeWidget* tree, DbConnection& connection) {
    return std::make_unique<TTreeUtils>(tree, connection, QStringLiteral("ClassSet"), QStringLiteral("ID"),
                                        QStringLiteral("PID"), QStringLiteral("Name"),
                                        QStringLiteral("所有名片"));
}

TreeFillNotifier* TTreeUtils::FillNotifier() const {
    return TreeFillNotifier::of(m_tree);
}

bool TTreeUtils::isRoot(const QTreeWidgetItem* node) const {
    // A null node is never the root, even when the view has no items.
    return node != nullptr && node == m_tree->topLevelItem(0);
}

QList<int> TTreeUtils::GetClassKeys(QTreeWidgetItem* node) {
    // The root has no row, so it gives no keys instead of a walk from 0 over every class.
    if (!node || isRoot(node))
        return {};
    ClassTable table(m_connection.database(), {m_table, m_keyField, m_parentField, m_displayField});
    return table.subtree(TNodeData::of(node).NodeID);
}

QTreeWidgetItem* TTreeUtils::selectedNode() const {
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

int TTreeUtils::GetSelectedID() const {
    const QTreeWidgetItem* item = selectedNode();
    return item ? TNodeData::of(item).NodeID : -1;
}

bool TTreeUtils::AddNode(const QString& name, QTreeWidgetItem* parent) {
    try {
        QTreeWidgetItem* target = parent ? parent : selectedNode();
        if (!target)
            target = m_tree->topLevelItem(0);
        if (!target)
            throw AppError(QStringLiteral("The class tree has no root node"));
        const int parentKey = isRoot(target) ? 0 : TNodeData::of(target).NodeID;
        ClassTableWriter classes = writer();
        const int key = classes.nextKey();
        // A failed insert still returns true, with the engine's text in m_lastStatus and no item
        // added; false comes only from errors before it, such as nextKey running out of numbers.
        try {
            classes.add(key, parentKey, name);
        } catch (const AppError& error) {
            m_lastStatus = error.message();
            return true;
        }
        m_lastStatus = QStringLiteral("执行成功！");
        // The item gets the key just stored, so view and table agree without a refill.
        target->addChild(TNodeData{key, name}.makeItem());
        target->setExpanded(true);
        return true;
    } catch (const AppError&) {
        return false;
    }
}

bool TTreeUtils::DeleteNode(QTreeWidgetItem* node) {
    if (!node)
        return false;
    if (isRoot(node))
        throw AppError(QStringLiteral("禁止删除根节点！"));
    // deleteSubtree either returns true or raises, so the node and its child items are deleted
    // only after the transaction succeeded.
    const bool deleted = deleteSubtree(TNodeData::of(node).NodeID);
    if (deleted)
        delete node;
    return deleted;
}

bool TTreeUtils::deleteSubtree(int key) {
    try {
        writer().deleteSubtree(key);
    } catch (const AppError& error) {
        m_lastStatus = error.message();
        throw;
    }
    m_lastStatus = QStringLiteral("执行成功！");
    return true;
}

ClassTableWriter TTreeUtils::writer() const {
    return ClassTableWriter(m_connection, m_table, m_keyField, m_parentField, m_displayField);
}

} // namespace zanvoro
