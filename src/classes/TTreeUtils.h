#pragma once

#include "ClassTableWriter.h"

#include <QList>
#include <QString>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace zanvoro {

class DbConnection;
class TreeFillNotifier;

// Binds a class tree view to the class table. The first node of the view is the root, "all cards",
// with key 0; it is not a row of the table. Every other node carries a TNodeData with its class key.
//
// Construction touches neither the view nor the database.
class TTreeUtils {
public:
    TTreeUtils(QTreeWidget* tree, DbConnection& connection, QString table, QString keyField,
               QString parentField, QString displayField, QString rootCaption);
    // The binding every class tree of the program uses: table ClassSet (ID, PID, Name) under the
    // root "所有名片".
    static std::unique_ptr<TTreeUtils> forClassSet(QTreeWidget* tree, DbConnection& connection);

    // Starts filling the view from the table on a worker thread and returns at once; the view's
    // FillNotifier() emits treeFilled() when the classes are shown.
    void FillTree();
    TreeFillNotifier* FillNotifier() const;

    // The class of node and all classes below it, as keys read from the table (depth first); empty for
    // the root or no node. Database errors are raised as DbError.
    QList<int> GetClassKeys(QTreeWidgetItem* node);

    // The selected node, or none: the one answer to "which class is selected" for every tree.
    QTreeWidgetItem* selectedNode() const;
    // Key of the selected node: 0 for the root, -1 when nothing is selected.
    int GetSelectedID() const;

    // Adds a class under parent, or else under the selected node, or else under the root. Its key is
    // one more than the highest class number in use in the class table or on any card. A failed
    // insert leaves the view as it is (see LastStatus()); false only when the class could not be
    // attempted at all.
    bool AddNode(const QString& name, QTreeWidgetItem* parent = nullptr);
    // Deletes the class of node and every class below it from the table, children first, in one
    // transaction, and removes the node from the view. Cards are left as they are. Raises AppError
    // for the root, and DbError with the engine's text when the table cannot be read or a row
    // cannot be deleted: then nothing is deleted and the view stays as it is (LastStatus() holds
    // the same text).
    bool DeleteNode(QTreeWidgetItem* node);

    // How the last add or delete went: "执行成功！" or the engine's text.
    const QString& LastStatus() const { return m_lastStatus; }

private:
    bool isRoot(const QTreeWidgetItem* node) const;
    ClassTableWriter writer() const;
    bool deleteSubtree(int key);

    QTreeWidget* m_tree;
    DbConnection& m_connection;
    QString m_table;
    QString m_keyField;
    QString m_parentField;
    QString m_displayField;
    QString m_rootCaption;
    QString m_lastStatus;
};

} // namespace zanvoro
