#include "TreeFillNotifier.h"

#include "TNodeData.h"
#include "ThreadHandOver.h"

#include <QTreeWidget>
#include <vector>

namespace zanvoro {

TreeFillNotifier::TreeFillNotifier(QTreeWidget* tree)
    : QObject(tree)
    , m_tree(tree) {}

TreeFillNotifier::~TreeFillNotifier() {
    // Classes on their way to this notifier are dropped with it.
    ThreadHandOver::takeOver(this);
}

TreeFillNotifier* TreeFillNotifier::of(QTreeWidget* tree) {
    if (auto* notifier = tree->findChild<TreeFillNotifier*>(QString(), Qt::FindDirectChildrenOnly))
        return notifier;
    return new TreeFillNotifier(tree);
}

int TreeFillNotifier::claim() {
    Q_EMIT superseded();
    return ++m_generation;
}

void TreeFillNotifier::apply(const TreeFillResult& result) {
    ThreadHandOver::takeOver(this);
    if (result.generation != m_generation)
        return;
    // The items are linked to one another before any of them is in the view, so the view takes
    // the whole tree in one insertion.
    std::vector<QTreeWidgetItem*> items;
    items.reserve(static_cast<std::size_t>(result.nodes.size()));
    QTreeWidgetItem* root = TNodeData{0, result.rootCaption}.makeItem();
    for (const TreeFillResult::Node& node : result.nodes) {
        QTreeWidgetItem* item = TNodeData{node.id, node.text}.makeItem();
        QTreeWidgetItem* parent = node.parent < 0 ? root : items[static_cast<std::size_t>(node.parent)];
        parent->addChild(item);
        items.push_back(item);
    }
    m_tree->clear();
    m_tree->insertTopLevelItem(0, root);
    if (result.complete)
        m_tree->expandAll();
    Q_EMIT treeFilled();
}

} // namespace zanvoro
