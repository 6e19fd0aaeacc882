/*
 * Tests TTreeUtils through a filled view of the class table. The cases cover collecting a node's
 * class keys from the table, adding a class with a fresh key under the given, selected or root
 * node, deleting a subtree in one transaction, and reading the selected key. Status texts, trigger
 * refusals, a missing number, a vanished row and a disk that fills up check that view and table
 * stay in step.
 */
#include "AppError.h"
#include "ClassTreeFixture.h"
#include "DbError.h"
#include "FullDisk.h"
#include "TNodeData.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace zanvoro::test {
namespace {

using TTreeUtilsTest = ClassTreeFixture;

TEST_F(TTreeUtilsTest, ClassKeysWalkTheTableFromTheNode) {
    addClasses({{3, 0, QStringLiteral("Three")},
                {5, 3, QStringLiteral("Five")},
                {7, 3, QStringLiteral("Seven")},
                {9, 5, QStringLiteral("Nine")}});
    fill();
    // Written after the fill: the table counts, not the view.
    addClasses({{11, 7, QStringLiteral("Eleven")}});
    // Node 0 is the root and yields no keys; any other node yields itself and then its descendants
    // depth first with siblings by key, e.g. 3 gives 3, 5, 9, 7, 11, where 11 was written after
    // the fill.
    const struct {
        int node;
        QList<int> keys;
    } cases[] = {
        {0, {}},
        {9, {9}},
        {3, {3, 5, 9, 7, 11}},
        {7, {7, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(utils.GetClassKeys(node(c.node)), c.keys);
    }
}

TEST_F(TTreeUtilsTest, ClassKeysCoverFiveThousandClassesDeepAndWide) {
    // Class 1 heads a chain 2,500 deep whose last class has 2,500 children; class 2 and its
    // children lie outside. Every class holds one card.
    QList<ClassRow> rows{{1, 0, QStringLiteral("Head")}, {2, 0, QStringLiteral("Other")}};
    QVariantList cards{1, 2};
    int parent = 1;
    // parent = id - 1 runs after ++id, so each class hangs from the one added just before it: 10
    // under 1, 11 under 10, and so on up to 2509.
    for (int id = 10; id < 2510; ++id, parent = id - 1)
        rows.append({id, parent, QStringLiteral("Deep")});
    // All 2,500 wide classes hang from 2509, the end of the chain.
    for (int id = 3000; id < 5500; ++id)
        rows.append({id, 2509, QStringLiteral("Wide")});
    for (int id = 6000; id < 6100; ++id)
        rows.append({id, 2, QStringLiteral("Outside")});
    for (const ClassRow& row : rows)
        cards.append(row.id);
    addClasses(rows);
    addCards(cards);
    fill();

    const QList<int> keys = utils.GetClassKeys(node(1));
    QSet<int> expected{1};
    for (const ClassRow& row : rows)
        if (row.id >= 10 && row.id < 5500)
            expected.insert(row.id);
    // 5001 is class 1, the 2,500 chain classes and the 2,500 wide ones; the 100 classes under
    // class 2 are not reached.
    EXPECT_EQ(keys.size(), 5001);
    EXPECT_EQ(QSet<int>(keys.cbegin(), keys.cend()), expected);
    EXPECT_EQ(keys.first(), 1);
    // The root yields no keys even with thousands of classes in the table.
    EXPECT_TRUE(utils.GetClassKeys(root()).isEmpty());
}

// Class 2 is deleted while a card still carries 2, so the new class gets 3 and not 2.
TEST_F(TTreeUtilsTest, DeletedHighestClassIsNotReusedWhileCardsCarryIt) {
    addClasses({{1, 0, QStringLiteral("A")}, {2, 0, QStringLiteral("B")}});
    addCards({2});
    fill();
    ASSERT_TRUE(utils.DeleteNode(node(2)));
    ASSERT_TRUE(utils.AddNode(QStringLiteral("C"), root()));
    EXPECT_EQ(classRows(), (QStringList{QStringLiteral("1/0/A"), QStringLiteral("3/0/C")}));
}

// The first add has neither a node nor a selection and goes under the root, the second goes under
// the current item, and the third goes under the given node rather than the selection; the keys
// run 3, 4, 5.
TEST_F(TTreeUtilsTest, AddNodeGoesUnderTheGivenOrSelectedNodeOrTheRoot) {
    addClasses({{1, 0, QStringLiteral("A")}, {2, 1, QStringLiteral("B")}});
    fill();
    ASSERT_TRUE(utils.AddNode(QStringLiteral("UnderRoot")));
    tree.setCurrentItem(node(1));
    ASSERT_TRUE(utils.AddNode(QStringLiteral("UnderSelected")));
    ASSERT_TRUE(utils.AddNode(QStringLiteral("UnderGiven"), node(2)));
    EXPECT_EQ(classRows(),
              (QStringList{QStringLiteral("1/0/A"), QStringLiteral("2/1/B"), QStringLiteral("3/0/UnderRoot"),
                           QStringLiteral("4/1/UnderSelected"), QStringLiteral("5/2/UnderGiven")}));
    // New nodes go after the existing siblings, so UnderSelected follows B under A.
    EXPECT_EQ(shape(), kRoot + QStringLiteral(":0(A:1(B:2(UnderGiven:5),UnderSelected:4),UnderRoot:3)"));
    EXPECT_EQ(utils.LastStatus(), QStringLiteral("执行成功！"));
}

// The name is checked both in the table row and in the node's TNodeData.
TEST_F(TTreeUtilsTest, NameIsStoredAsTyped) {
    fill();
    const QString name = QStringLiteral("客户 \"VIP\" it's");
    ASSERT_TRUE(utils.AddNode(name));
    EXPECT_EQ(scalar(QStringLiteral("select Name from ClassSet where ID = 1")).toString(), name);
    EXPECT_EQ(TNodeData::of(node(1)).NodeText, name);
}

// Even when the trigger refuses the insert, AddNode returns true; the refusal shows only in
// LastStatus, and the view gets no node.
TEST_F(TTreeUtilsTest, RefusedInsertLeavesTheViewAndStillSucceeds) {
    run(QStringLiteral(
        "create trigger Refuse before insert on ClassSet begin select raise(abort, 'refused'); end"));
    fill();
    EXPECT_TRUE(utils.AddNode(QStringLiteral("A")));
    EXPECT_EQ(utils.LastStatus(), QStringLiteral("refused"));
    EXPECT_EQ(shape(), kRoot + QStringLiteral(":0"));
}

// A card at the largest int leaves no key to give, so AddNode returns false and neither table nor
// view changes.
TEST_F(TTreeUtilsTest, NoClassIsAddedWhenNoNumberIsLeft) {
    addCards({2147483647});
    fill();
    EXPECT_FALSE(utils.AddNode(QStringLiteral("A"), root()));
    EXPECT_TRUE(classRows().isEmpty());
    EXPECT_EQ(root()->childCount(), 0);
}

// Without a fill the view has no root, so there is nowhere to add.
TEST_F(TTreeUtilsTest, AddNodeWithoutAnyNodeFails) {
    EXPECT_FALSE(utils.AddNode(QStringLiteral("A")));
    EXPECT_TRUE(classRows().isEmpty());
}

TEST_F(TTreeUtilsTest, DeleteNodeRemovesTheSubtreeAndLeavesCards) {
    addBranchesWithCards();
    fill();
    // the subtree's deletes wait for the disk once
    EXPECT_EQ(commitsDuring([&] { EXPECT_TRUE(utils.DeleteNode(node(1))); }), 1);
    EXPECT_EQ(classRows(), QStringList{QStringLiteral("5/0/E")});
    EXPECT_EQ(shape(), kRoot + QStringLiteral(":0(E:5)"));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(Class) from NameCard")).toString(),
              QStringLiteral("1,2,3"));
}

// Deleting the root throws AppError with its message instead of returning false, and neither table
// nor view changes.
TEST_F(TTreeUtilsTest, RootCannotBeDeleted) {
    addClasses({{1, 0, QStringLiteral("A")}});
    fill();
    try {
        utils.DeleteNode(root());
        FAIL() << "the root was deleted";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("禁止删除根节点！"));
    }
    EXPECT_EQ(classRows(), QStringList{QStringLiteral("1/0/A")});
    EXPECT_EQ(shape(), kRoot + QStringLiteral(":0(A:1)"));
}

// A node whose row is already gone is still taken off the view, and the delete counts as a
// success.
TEST_F(TTreeUtilsTest, DeleteNodeWhoseRowIsGoneSucceeds) {
    addClasses({{1, 0, QStringLiteral("A")}, {2, 0, QStringLiteral("B")}});
    fill();
    run(QStringLiteral("delete from ClassSet where ID = 1"));
    EXPECT_TRUE(utils.DeleteNode(node(1)));
    EXPECT_EQ(shape(), kRoot + QStringLiteral(":0(B:2)"));
}

TEST_F(TTreeUtilsTest, RefusedDeleteLeavesTheWholeSubtree) {
    addClasses({{1, 0, QStringLiteral("A")}, {2, 1, QStringLiteral("B")}, {3, 1, QStringLiteral("C")}});
    fill();
    // The first delete (of a class below) goes through; the second is refused.
    run(QStringLiteral("create trigger Refuse before delete on ClassSet when old.ID = 2 begin"
                       " select raise(abort, 'refused'); end"));
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the DbError.
    EXPECT_THROW(
        {
            try {
                utils.DeleteNode(node(1));
            } catch (const DbError& error) {
                EXPECT_EQ(error.message(), QStringLiteral("refused"));
                throw;
            }
        },
        DbError);
    // The refusal also lands in LastStatus, while table and view keep the whole subtree.
    EXPECT_EQ(utils.LastStatus(), QStringLiteral("refused"));
    EXPECT_EQ(classRows(),
              QStringList({QStringLiteral("1/0/A"), QStringLiteral("2/1/B"), QStringLiteral("3/1/C")}));
    EXPECT_EQ(shape(), kRoot + QStringLiteral(":0(A:1(B:2,C:3))"));
}

// On a nearly full disk the engine rolls the whole transaction back at the first delete it cannot
// journal; no delete after it may be stored on its own.
TEST_F(TTreeUtilsTest, ASubtreeDeletedOnAFullDiskIsKeptWhole) {
    FullDisk::install();
    connection.close(); // reopened on the layer that can fill up
    QList<ClassRow> rows{{1, 0, QStringLiteral("Head")}, {2, 0, QStringLiteral("Other")}};
    // Four hundred 300-character names under class 1 give the subtree enough data that deleting it
    // needs more room than the disk allows in the block below.
    const QString longName(300, QLatin1Char('n'));
    for (int id = 10; id < 410; ++id)
        rows.append({id, 1, longName});
    addClasses(rows);
    fill();
    const QStringList before = classRows();
    {
        // The limit holds only while disk is in scope; the row check and the integrity check run
        // after it is gone.
        const FullDisk disk(24 * 1024);
        try {
            utils.DeleteNode(node(1));
            ADD_FAILURE() << "the subtree was deleted on a full disk";
        } catch (const DbError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("database or disk is full"));
        }
        // refusedAny confirms the disk really turned a write away, so the test cannot pass only
        // because the delete never reached the limit.
        EXPECT_TRUE(FullDisk::refusedAny());
    }
    EXPECT_EQ(classRows(), before);
    ASSERT_NE(node(1), nullptr);
    EXPECT_EQ(node(1)->childCount(), 400);
    EXPECT_EQ(scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
}

// -1 means nothing is selected and 0 means the root; unselecting node 4 gives -1 again although it
// stays the current item.
TEST_F(TTreeUtilsTest, SelectedIdIsTheSelectedNodesKey) {
    addClasses({{4, 0, QStringLiteral("A")}});
    fill();
    EXPECT_EQ(utils.GetSelectedID(), -1);
    tree.setCurrentItem(root());
    EXPECT_EQ(utils.GetSelectedID(), 0);
    tree.setCurrentItem(node(4));
    EXPECT_EQ(utils.GetSelectedID(), 4);
    node(4)->setSelected(false);
    EXPECT_EQ(utils.GetSelectedID(), -1);
}

} // namespace
} // namespace zanvoro::test
