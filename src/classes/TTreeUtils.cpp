#include "TTreeUtils.h"

#include "ClassTable.h"
#include "DbConnection.h"
#include "DbError.h"
#include "FieldType.h"
#include "TNodeData.h"
#include "TTreeFill.h"
#include "TreeFillNotifier.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <limits>

namespace zanvoro {
namespace {

// Cards name their class in this column; a class number stays in use while a card carries it.
const QString kCardTable = QStringLiteral("NameCard");
const QString kCardClassField = QStringLiteral("Class");

} // namespace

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
    auto* fill = new TTreeFill(m_tree, m_connection, m_table, m_rootCaption, m_keyField, m_parentField,
                               m_displayField);
    fill->start();
}

TreeFillNotifier* TTreeUtils::FillNotifier() const {
    return TreeFillNotifier::of(m_tree);
}

bool TTreeUtils::isRoot(const QTreeWidgetItem* node) const {
    return node != nullptr && node == m_tree->topLevelItem(0);
}

void TTreeUtils::GetClassFilter(QTreeWidgetItem* node, QString& filter) {
    if (!node || isRoot(node)) {
        filter = QStringLiteral("All");
        return;
    }
    filter.clear();
    for (int key : GetClassKeys(node))
        filter += (filter.isEmpty() ? QString() : QStringLiteral(" or ")) + kCardClassField +
                  QLatin1Char('=') + QString::number(key);
}

QList<int> TTreeUtils::GetClassKeys(QTreeWidgetItem* node) {
    if (!node || isRoot(node))
        return {};
    ClassTable table(m_connection.database(), m_table, m_keyField, m_parentField, m_displayField);
    return table.subtree(TNodeData::of(node).NodeID);
}

QString TTreeUtils::GetClassCondition(QTreeWidgetItem* node) const {
    if (!node || isRoot(node))
        return {};
    // The engine collects the classes itself, however many there are; "union" drops a class met
    // twice, so a loop in the table ends.
    return kCardClassField + QStringLiteral(" in (with recursive Subtree(Key) as (select ") +
           QString::number(TNodeData::of(node).NodeID) + QStringLiteral(" union select C.") + m_keyField +
           QStringLiteral(" from ") + m_table + QStringLiteral(" C join Subtree on C.") + m_parentField +
           QStringLiteral(" = Subtree.Key) select Key from Subtree)");
}

QTreeWidgetItem* TTreeUtils::selectedNode() const {
    QTreeWidgetItem* item = m_tree->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

int TTreeUtils::GetSelectedID() const {
    const QTreeWidgetItem* item = selectedNode();
    return item ? TNodeData::of(item).NodeID : -1;
}

int TTreeUtils::GetMaxID() const {
    int highest = 0;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        highest = std::max(highest, TNodeData::of(*it).NodeID);
    return highest;
}

int TTreeUtils::nextClassKey() {
    // Only whole numbers count: the engine ranks text above every number.
    QSqlQuery query(m_connection.database());
    const QString sql = QStringLiteral("select max(coalesce((select max(") + m_keyField +
                        QStringLiteral(") from ") + m_table + QStringLiteral(" where typeof(") + m_keyField +
                        QStringLiteral(") = 'integer'), 0), coalesce((select max(") + kCardClassField +
                        QStringLiteral(") from ") + kCardTable + QStringLiteral(" where typeof(") +
                        kCardClassField + QStringLiteral(") = 'integer'), 0))");
    if (!query.exec(sql) || !query.next())
        throw DbError::fromSql(query.lastError());
    const int highest = FieldConvert::toInteger(query.value(0), m_keyField);
    if (highest == std::numeric_limits<int>::max())
        throw DbError(QStringLiteral("No class number is left above %1").arg(highest));
    return highest + 1;
}

bool TTreeUtils::AddNode(const QString& name, QTreeWidgetItem* parent) {
    try {
        QTreeWidgetItem* target = parent ? parent : selectedNode();
        if (!target)
            target = m_tree->topLevelItem(0);
        if (!target)
            throw AppError(QStringLiteral("The class tree has no root node"));
        const int parentKey = isRoot(target) ? 0 : TNodeData::of(target).NodeID;
        const int key = nextClassKey();
        const QString columns = QStringLiteral(" (") + m_keyField + QLatin1Char(',') + m_parentField +
                                QLatin1Char(',') + m_displayField + QLatin1Char(')');
        m_lastInsertSql = QStringLiteral("Insert into ") + m_table + columns + QStringLiteral(" values(") +
                          QString::number(key) + QLatin1Char(',') + QString::number(parentKey) +
                          QStringLiteral(",\"") + name + QStringLiteral("\")");
        // The name is bound, never spliced into the statement, so it is stored exactly as typed.
        const QString statement = QStringLiteral("Insert into ") + m_table + columns +
                                  QStringLiteral(" values(:Key,:Parent,:Name)");
        QString status;
        if (ExecSql(statement, status,
                    {{QStringLiteral("Key"), key},
                     {QStringLiteral("Parent"), parentKey},
                     {QStringLiteral("Name"), name}})) {
            target->addChild(TNodeData{key, name}.makeItem());
            target->setExpanded(true);
        }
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
    const bool deleted = deleteSubtree(TNodeData::of(node).NodeID);
    if (deleted)
        delete node;
    return deleted;
}

bool TTreeUtils::deleteSubtree(int key) {
    ClassTable table(m_connection.database(), m_table, m_keyField, m_parentField, m_displayField);
    // A class's children are deleted (whole subtrees, in the engine's order) before the class.
    // Only the class's own statement decides the result.
    struct Frame {
        int key;
        std::vector<ClassTable::Row> children;
        std::size_t next = 0;
    };
    QSet<int> seen{key};
    std::vector<Frame> frames;
    frames.push_back({key, table.children(key)});
    bool deleted = false;
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.next < top.children.size()) {
            const int child = table.keyOf(top.children[top.next++]);
            if (!seen.contains(child)) {
                seen.insert(child);
                std::vector<ClassTable::Row> grandchildren = table.children(child);
                frames.push_back({child, std::move(grandchildren)});
            }
            continue;
        }
        QString status;
        deleted = ExecSql(QStringLiteral("Delete from ") + m_table + QStringLiteral(" where ") + m_keyField +
                              QStringLiteral(" = ") + QString::number(top.key),
                          status);
        frames.pop_back();
    }
    return deleted;
}

bool TTreeUtils::ExecSql(const QString& sql, QString& status, const QVariantMap& params) {
    bool succeeded = true;
    status = QStringLiteral("执行成功！");
    try {
        m_connection.exec(sql, params);
    } catch (const AppError& error) {
        status = error.message();
        succeeded = false;
    }
    m_lastStatus = status;
    return succeeded;
}

} // namespace zanvoro
