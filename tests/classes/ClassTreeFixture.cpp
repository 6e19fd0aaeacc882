/*
 * Helpers for tests that bind one QTreeWidget to the class table through TTreeUtils. Filling waits
 * on the fill notifier's signal, and the view is read back as a text shape or searched by node key
 * through each item's TNodeData.
 */
#include "ClassTreeFixture.h"

#include "TNodeData.h"
#include "TreeFillNotifier.h"

#include <QSignalSpy>
#include <QTreeWidgetItemIterator>

namespace zanvoro::test {
namespace {

// Writes an item as text:key with its children in view order inside parentheses, comma-separated;
// e.g. the root with one child A keyed 1 gives root text:0(A:1).
QString shapeOf(const QTreeWidgetItem* item) {
    const TNodeData data = TNodeData::of(item);
    QString text = data.NodeText + QLatin1Char(':') + QString::number(data.NodeID);
    if (item->childCount() == 0)
        return text;
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children.append(shapeOf(item->child(i)));
    return text + QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

const QString ClassTreeFixture::kRoot = QStringLiteral("所有名片");

ClassTreeFixture::ClassTreeFixture()
    : utils(&tree, connection, QStringLiteral("ClassSet"), QStringLiteral("ID"), QStringLiteral("PID"),
            QStringLiteral("Name"), kRoot) {}

void ClassTreeFixture::fill() {
    // The spy exists before FillTree starts, so a signal sent during or right after the call is
    // still caught.
    QSignalSpy filled(utils.FillNotifier(), &TreeFillNotifier::treeFilled);
    utils.FillTree();
    // The wait runs the event loop for up to 20 seconds; a failed ASSERT returns only from fill,
    // so the calling test goes on.
    ASSERT_TRUE(filled.wait(20000));
}

// Walks every item depth first and returns the first whose key matches, or null when none does,
// which lets tests check that a node is gone.
QTreeWidgetItem* ClassTreeFixture::node(int id) {
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if (TNodeData::of(*it).NodeID == id)
            return *it;
    return nullptr;
}

QString ClassTreeFixture::shape() const {
    QStringList top;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        top.append(shapeOf(tree.topLevelItem(i)));
    return top.join(QLatin1Char(';'));
}

// True when every item with children, from item down, is expanded; an item without children counts
// as expanded.
bool ClassTreeFixture::allExpanded(const QTreeWidgetItem* item) {
    if (item->childCount() > 0 && !item->isExpanded())
        return false;
    for (int i = 0; i < item->childCount(); ++i)
        if (!allExpanded(item->child(i)))
            return false;
    return true;
}

} // namespace zanvoro::test
