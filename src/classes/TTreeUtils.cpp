#include "TTreeUtils.h"

#include "ClassTable.h"
#include "DbConnection.h"
#include "DbError.h"
#include "FieldType.h"
#include "TNodeData.h"
#include "TTreeFill.h"
#include "TreeFillNotifier.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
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
    return node != nullptr && node == m_tree->topLevelItem(0);
}

QList<int> TTreeUtils::GetClassKeys(QTreeWidgetItem* node) {
    if (!node || isRoot(node))
        return {};
    ClassTable table(m_connection.database(), m_table, m_keyField, m_parentField, m_displayField);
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
    // The whole subtree is read first; then every class is deleted after all classes below it, the
    // class's own row last, in one transaction, so a subtree of thousands of classes waits for the
    // disk once. The first statement that fails ends the transaction: the engine may have rolled
    // it back already (a full disk does), and a statement after that would be stored on its own.
    const QList<int> keys =
        ClassTable(m_connection.database(), m_table, m_keyField, m_parentField, m_displayField).subtree(key);
    try {
        m_connection.transaction([&] {
            for (auto it = keys.crbegin(); it != keys.crend(); ++it)
                m_connection.exec(QStringLiteral("Delete from ") + m_table + QStringLiteral(" where ") +
                                  m_keyField + QStringLiteral(" = ") + QString::number(*it));
        });
    } catch (const AppError& error) {
        m_lastStatus = error.message();
        throw;
    }
    m_lastStatus = QStringLiteral("执行成功！");
    return true;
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
