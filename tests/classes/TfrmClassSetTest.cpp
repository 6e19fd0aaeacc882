/*
 * Drives the class settings dialog TfrmClassSet through its named controls on a TDM-backed card
 * database, with message boxes recorded by MessageBoxes instead of shown. Each test gets a fresh
 * database seeded with five classes and one card, and a dialog whose tree fill has finished. Tests
 * press buttons, then check the boxes asked, the table rows, the tree texts and where focus lands.
 */
#include "TfrmClassSet.h"
#include "AppInfo.h"
#include "Controls.h"
#include "DatabaseRows.h"
#include "ErrorDisplay.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "TDM.h"
#include "TNodeData.h"
#include "TTreeUtils.h"
#include "TempDir.h"
#include "TreeFillNotifier.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace zanvoro::test {
namespace {

// A card database holding
//   销售部 (3)
//     华东 (5)
//       上海 (9)
//     华南 (7)
//   财务部 (4)
// and one card filed under 上海; the dialog is shown with its tree filled.
class ClassSetDialog : public ::testing::Test {
protected:
    // DataModuleCreate runs first so dm.conn is usable for the seed inserts; the dialog opens only
    // after the rows exist, so its fill sees them.
    void SetUp() override {
        dm.DataModuleCreate();
        // The tuples hold plain char strings, so each name is converted from UTF-8 before it is
        // bound.
        for (const auto& [id, parent, name] :
             {std::tuple{3, 0, "销售部"}, std::tuple{5, 3, "华东"}, std::tuple{9, 5, "上海"},
              std::tuple{7, 3, "华南"}, std::tuple{4, 0, "财务部"}})
            dm.conn.exec(QStringLiteral("insert into ClassSet (ID, PID, Name) values (:ID, :PID, :Name)"),
                         {{QStringLiteral("ID"), id},
                          {QStringLiteral("PID"), parent},
                          {QStringLiteral("Name"), QString::fromUtf8(name)}});
        // The card's Class and ClassName both name class 9; the delete test checks that both
        // survive the branch going.
        dm.conn.exec(
            QStringLiteral("insert into NameCard (Name, Class, ClassName) values ('张三', 9, '上海')"));
        open();
    }

    // A new dialog replaces any earlier one; the spy exists before show so the fill signal is not
    // missed, and the box record is cleared afterwards so each test sees only its own boxes.
    void open() {
        dialog = std::make_unique<TfrmClassSet>(dm, nullptr);
        QSignalSpy filled(dialog->ClassTree->FillNotifier(), &TreeFillNotifier::treeFilled);
        dialog->show();
        ASSERT_TRUE(filled.wait(20000));
        MessageBoxes::clearShown();
    }

    // The dialog's controls.
    QPushButton* RzBtnAdd() const { return test::control<QPushButton>(dialog.get(), "RzBtnAdd"); }
    QPushButton* RzBtnClose() const { return test::control<QPushButton>(dialog.get(), "RzBtnClose"); }
    QPushButton* RzBtnDel() const { return test::control<QPushButton>(dialog.get(), "RzBtnDel"); }
    QPushButton* RzBtnHelp() const { return test::control<QPushButton>(dialog.get(), "RzBtnHelp"); }
    QLineEdit* edtName() const { return test::control<QLineEdit>(dialog.get(), "edtName"); }
    QLabel* lblName() const { return test::control<QLabel>(dialog.get(), "lblName"); }
    QLabel* lblSteps() const { return test::control<QLabel>(dialog.get(), "lblSteps"); }
    QFrame* pnl1() const { return test::control<QFrame>(dialog.get(), "pnl1"); }
    QTreeWidget* tv1() const { return test::control<QTreeWidget>(dialog.get(), "tv1"); }

    // Walks every item of tv1 depth first and returns the first with that key, or null when none
    // has it.
    QTreeWidgetItem* node(int id) const {
        for (QTreeWidgetItemIterator it(tv1()); *it; ++it)
            if (TNodeData::of(*it).NodeID == id)
                return *it;
        return nullptr;
    }
    QTreeWidgetItem* root() const { return tv1()->topLevelItem(0); }
    // In this single-item view setCurrentItem also selects the item, which is how the tests pick
    // the parent for Add or the node for Delete.
    void select(QTreeWidgetItem* item) { tv1()->setCurrentItem(item); }

    // "ID/PID/Name" of every class, by key.
    QStringList classRows() { return test::DatabaseRows::classRows(dm.conn); }
    static QStringList childTexts(const QTreeWidgetItem* item) {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts.append(item->child(i)->text(0));
        return texts;
    }
    // The name is typed into the edit box and the Add button is clicked, as a user would.
    void add(const QString& name) {
        edtName()->setText(name);
        RzBtnAdd()->click();
    }

    TempDir dir;
    TDM dm{dir.path()};
    std::unique_ptr<TfrmClassSet> dialog;
    // The seed rows in the order classRows gives them, by key.
    const QStringList initialRows{QStringLiteral("3/0/销售部"), QStringLiteral("4/0/财务部"),
                                  QStringLiteral("5/3/华东"), QStringLiteral("7/3/华南"),
                                  QStringLiteral("9/5/上海")};
};

// Without a selection the parent check comes first and wins even when the name is also missing;
// with the root selected, an empty name brings the information box instead.
TEST_F(ClassSetDialog, AddRefusesWithoutAParentThenWithoutAName) {
    const struct {
        const char* what;
        bool selectRoot;
        const char* name;
        QString text;
        QString caption;
        QMessageBox::Icon icon;
    } cases[] = {
        {"no selection, no name", false, "", QStringLiteral("请选择要添加部门的上级部门！"),
         QStringLiteral("错误"), QMessageBox::Critical},
        {"no selection", false, "新部门", QStringLiteral("请选择要添加部门的上级部门！"),
         QStringLiteral("错误"), QMessageBox::Critical},
        {"no name", true, "", QStringLiteral("请输入新分类名称！"), QStringLiteral("提示"),
         QMessageBox::Information},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reopens the dialog, so no selection or text carries over from the case before.
        open();
        if (c.selectRoot)
            select(root());
        // Focus is put on Delete first so the check below can tell whether the dialog moved it:
        // only a missing name sends it to the name box, and a missing parent leaves it on Delete.
        RzBtnDel()->setFocus();
        add(QString::fromUtf8(c.name));
        const ShownMessage& box = test::oneBoxShown();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(dialog->focusWidget(),
                  c.selectRoot ? static_cast<QWidget*>(edtName()) : static_cast<QWidget*>(RzBtnDel()));
        EXPECT_EQ(classRows(), initialRows);
    }
}

// With 9 the largest key and no card above it, the new classes get 10, 11 and 12; the name box
// empties after each add, and node 5 stays current after a class is added under it.
TEST_F(ClassSetDialog, ClassesAddedInARowGetConsecutiveKeysUnderTheSelectedParent) {
    select(root());
    add(QStringLiteral("人事部"));
    EXPECT_TRUE(edtName()->text().isEmpty());
    add(QStringLiteral("研发部"));
    select(node(5));
    add(QStringLiteral("杭州"));

    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    const QStringList added{QStringLiteral("10/0/人事部"), QStringLiteral("11/0/研发部"),
                            QStringLiteral("12/5/杭州")};
    EXPECT_EQ(classRows(), initialRows + added);
    // The new classes follow the existing siblings in the tree.
    EXPECT_EQ(childTexts(root()), (QStringList{QStringLiteral("销售部"), QStringLiteral("财务部"),
                                               QStringLiteral("人事部"), QStringLiteral("研发部")}));
    EXPECT_EQ(childTexts(node(5)), (QStringList{QStringLiteral("上海"), QStringLiteral("杭州")}));
    EXPECT_EQ(TNodeData::of(node(12)).NodeText, QStringLiteral("杭州"));
    EXPECT_EQ(tv1()->currentItem(), node(5));
    EXPECT_TRUE(edtName()->text().isEmpty());
}

// With both tables empty, the first class gets key 1.
TEST_F(ClassSetDialog, FirstClassOfAnEmptyTableGetsKeyOneUnderTheRoot) {
    dm.conn.exec(QStringLiteral("delete from ClassSet"));
    dm.conn.exec(QStringLiteral("delete from NameCard"));
    open();
    select(root());
    add(QStringLiteral("客户"));
    EXPECT_EQ(classRows(), QStringList{QStringLiteral("1/0/客户")});
    EXPECT_EQ(childTexts(root()), QStringList{QStringLiteral("客户")});
    EXPECT_EQ(TNodeData::of(root()->child(0)).NodeID, 1);
}

// A blank name, quotes and text shaped like SQL must all be stored unchanged and without any box,
// so the dialog neither trims nor rejects a name, and the text never runs as a statement.
TEST_F(ClassSetDialog, NamesAreStoredAsTyped) {
    const QString names[] = {QStringLiteral("   "), QStringLiteral("Say \"hi\""), QStringLiteral("O'Brien's"),
                             QStringLiteral("a\",\"b\"); delete from ClassSet; --")};
    select(node(7));
    for (const QString& name : names)
        add(name);
    QSqlQuery query(dm.conn.database());
    // Ordering by ID under parent 7 gives the order the names were added, since the keys are
    // consecutive.
    ASSERT_TRUE(query.exec(QStringLiteral("select Name from ClassSet where PID = 7 order by ID")));
    QStringList stored;
    while (query.next())
        stored.append(query.value(0).toString());
    EXPECT_EQ(stored, QStringList(std::begin(names), std::end(names)));
    EXPECT_EQ(childTexts(node(7)), stored);
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
}

// A refused insert shows no box, yet the name box is still emptied and the tree gets no node.
TEST_F(ClassSetDialog, ARefusedInsertShowsNothingAndStillEmptiesTheName) {
    dm.conn.exec(QStringLiteral("create trigger NoMore before insert on ClassSet "
                                "begin select raise(abort, 'refused'); end"));
    select(root());
    add(QStringLiteral("人事部"));
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    EXPECT_TRUE(edtName()->text().isEmpty());
    EXPECT_EQ(classRows(), initialRows);
    EXPECT_EQ(childTexts(root()), (QStringList{QStringLiteral("销售部"), QStringLiteral("财务部")}));
}

// Focus starts on the name box so the test can show the delete moves it to the tree.
TEST_F(ClassSetDialog, DeleteOnYesRemovesTheWholeBranchButNoCard) {
    select(node(3));
    edtName()->setFocus();
    MessageBoxes::setNextAnswer(QMessageBox::Yes);
    RzBtnDel()->click();

    const ShownMessage& box = test::oneBoxShown();
    // The confirmation quotes the selected node's text.
    EXPECT_EQ(box.text, QStringLiteral("你确认要删除\"销售部\"吗?"));
    EXPECT_EQ(box.caption, QStringLiteral("提示"));
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    // The whole branch of 3 (5, 9 and 7) goes, while the card keeps Class 9 and its ClassName
    // although class 9 no longer exists.
    EXPECT_EQ(classRows(), QStringList{QStringLiteral("4/0/财务部")});
    EXPECT_EQ(childTexts(root()), QStringList{QStringLiteral("财务部")});
    EXPECT_EQ(node(9), nullptr);
    QSqlQuery cards(dm.conn.database());
    ASSERT_TRUE(cards.exec(QStringLiteral("select Class, ClassName from NameCard")) && cards.next());
    EXPECT_EQ(cards.value(0).toInt(), 9);
    EXPECT_EQ(cards.value(1).toString(), QStringLiteral("上海"));
    EXPECT_EQ(dialog->focusWidget(), tv1());
}

// Classes below go first: here 华南 and 上海 could be deleted, 华东 not. Nothing of the branch goes,
// and the user is told the database's own cause.
TEST_F(ClassSetDialog, ADeleteThatFailsHalfwayKeepsTheWholeBranchAndSaysWhy) {
    dm.conn.exec(QStringLiteral("create trigger Refuse before delete on ClassSet when old.ID = 5 begin"
                                " select raise(abort, 'cannot delete 华东'); end"));
    select(node(3));
    MessageBoxes::setNextAnswer(QMessageBox::Yes);
    RzBtnDel()->click();
    // Two boxes are recorded: the confirmation, then the error, whose text is the database's
    // message passed through ErrorDisplay::withFullStop and whose caption is the application
    // title.
    ASSERT_EQ(MessageBoxes::shown().size(), 2);
    const ShownMessage& error = MessageBoxes::shown().at(1);
    EXPECT_EQ(error.text, ErrorDisplay::withFullStop(QStringLiteral("cannot delete 华东")));
    EXPECT_EQ(error.caption, appTitle());
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(classRows(), initialRows);
    EXPECT_NE(node(9), nullptr);
    EXPECT_EQ(childTexts(root()), QStringList({QStringLiteral("销售部"), QStringLiteral("财务部")}));
}

// Answering No changes nothing in table or tree, yet focus still moves to the tree.
TEST_F(ClassSetDialog, DeleteOnNoKeepsEverythingAndFocusesTheTree) {
    select(node(5));
    edtName()->setFocus();
    MessageBoxes::setNextAnswer(QMessageBox::No);
    RzBtnDel()->click();
    EXPECT_EQ(test::oneBoxShown().text, QStringLiteral("你确认要删除\"华东\"吗?"));
    EXPECT_EQ(classRows(), initialRows);
    EXPECT_NE(node(9), nullptr);
    EXPECT_EQ(dialog->focusWidget(), tv1());
}

// With nothing selected, an error box appears in place of a confirmation and the table stays as
// seeded.
TEST_F(ClassSetDialog, DeleteWithoutSelectionAsksNothing) {
    RzBtnDel()->click();
    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.text, QStringLiteral("请选择要删除的部门！"));
    EXPECT_EQ(box.caption, QStringLiteral("错误"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(classRows(), initialRows);
}

// The root passes the selection check and gets a confirmation; the AppError thrown on Yes then
// reaches the general error display, focus stays on the name box and the dialog stays open.
TEST_F(ClassSetDialog, DeletingTheRootReachesTheGeneralErrorDisplay) {
    select(root());
    edtName()->setFocus();
    MessageBoxes::setNextAnswer(QMessageBox::Yes);
    RzBtnDel()->click();
    ASSERT_EQ(MessageBoxes::shown().size(), 2);
    EXPECT_EQ(MessageBoxes::shown().at(0).text, QStringLiteral("你确认要删除\"所有名片\"吗?"));
    const ShownMessage& error = MessageBoxes::shown().at(1);
    EXPECT_EQ(error.text, ErrorDisplay::withFullStop(QStringLiteral("禁止删除根节点！")));
    EXPECT_EQ(error.caption, appTitle());
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(classRows(), initialRows);
    EXPECT_EQ(root()->childCount(), 2);
    EXPECT_EQ(dialog->focusWidget(), edtName());
    EXPECT_TRUE(dialog->isVisible());
}

// Help leaves the dialog, the boxes, the name text and the table untouched.
TEST_F(ClassSetDialog, HelpDoesNothingAndCloseAccepts) {
    select(node(4));
    edtName()->setText(QStringLiteral("kept"));
    RzBtnHelp()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    EXPECT_EQ(edtName()->text(), QStringLiteral("kept"));
    EXPECT_EQ(classRows(), initialRows);

    // Close accepts the dialog and clears ClassTree; closing through the window below clears it as
    // well.
    RzBtnClose()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->ClassTree, nullptr);

    open();
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->ClassTree, nullptr);
}

// Equal minimum and maximum sizes fix the dialog at 391 by 378, with a minimize button and no
// maximize button.
TEST_F(ClassSetDialog, LayoutShowsTheTreeBesideTheInstructions) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("名片分类设置"));
    EXPECT_EQ(dialog->size(), QSize(391, 378));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(pnl1()->frameShadow(), QFrame::Sunken);
    // The tree takes the full inner height of the sunken panel and allows no in-place editing.
    EXPECT_EQ(tv1()->height(), pnl1()->contentsRect().height());
    EXPECT_EQ(tv1()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(lblName()->text(), QStringLiteral("新类名"));
    EXPECT_EQ(RzBtnAdd()->text(), QStringLiteral("添 加"));
    EXPECT_EQ(RzBtnDel()->text(), QStringLiteral("删 除"));
    EXPECT_EQ(RzBtnClose()->text(), QStringLiteral("关闭"));
    EXPECT_EQ(RzBtnHelp()->text(), QStringLiteral("帮助"));
    EXPECT_EQ(lblSteps()->text(), QStringLiteral("部门添加步骤：\n1、选择欲添加\n   部门的上级\n   部门；\n"
                                                 "2、点击“添加”\n   按钮；"));
    EXPECT_EQ(lblSteps()->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Top to bottom on the right, the closing buttons below the panel.
    EXPECT_LT(tv1()->geometry().right(), edtName()->x());
    EXPECT_LT(lblName()->y(), edtName()->y());
    EXPECT_LT(edtName()->y(), RzBtnAdd()->y());
    EXPECT_LT(RzBtnAdd()->y(), RzBtnDel()->y());
    EXPECT_LT(RzBtnDel()->y(), lblSteps()->y());
    EXPECT_GT(RzBtnClose()->y(), pnl1()->geometry().bottom());
    EXPECT_LT(RzBtnClose()->x(), RzBtnHelp()->x());
    EXPECT_EQ(root()->text(0), QStringLiteral("所有名片"));
}

} // namespace
} // namespace zanvoro::test
