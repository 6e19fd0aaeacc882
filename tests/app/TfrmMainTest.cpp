/*
 * Drives the main card window through its fixture, which supplies the window (main), its data
 * module (dm), the temporary folder (dir) and helpers such as gridNames, selectClass, click and
 * the, and checks what the grid lists after each filter, search, command and dialog. MessageBoxes
 * scripts the answer to each box and records what was shown, StatementLog records the statements
 * run on the program's connection, and DesktopShell records launch requests instead of starting
 * programs. Most tests start from the fixture's seven cards; the login and status-path tests build
 * their own data module and window in a fresh folder.
 */
#include "CardListQueries.h"
#include "CardSearch.h"
#include "CardTextCheck.h"
#include "CardViewPage.h"
#include "CommandBar.h"
#include "Controls.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DBNavigator.h"
#include "DesktopShell.h"
#include "MainWindowFixture.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "SqlDataset.h"
#include "StatementLog.h"
#include "TTreeUtils.h"
#include "TfrmClassSet.h"
#include "TfrmDuplicates.h"
#include "TfrmSjsj.h"
#include "TreeFillNotifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

using namespace zanvoro;
using zanvoro::test::control;
using zanvoro::test::dropCardText;
using zanvoro::test::expectCopyMatchesEngine;
using zanvoro::test::MainWindowFixture;
using zanvoro::test::StatementLog;
using zanvoro::test::TempDir;

namespace {

// The fixture's seven cards in ID order, as the grid first lists them; the last card has no name.
const QStringList kAllCards = {QStringLiteral("张三"),
                               QStringLiteral("李四"),
                               QStringLiteral("王五"),
                               QStringLiteral("赵六"),
                               QStringLiteral("O'Brien"),
                               QStringLiteral("100%_sure"),
                               QString()};

using MainWindow = MainWindowFixture;

// Texts typed into a search box, and the cards then listed.
std::vector<std::tuple<QLineEdit*, QString, QStringList>> typedSearches(const TfrmMain& main) {
    // Each entry gives the box typed into, the text, and the cards then listed in grid order. The
    // matching is case-insensitive, since "o" finds O'Brien. A quote matches itself. % and _ match
    // as wildcards, so "1_0" finds "100%_sure". An empty text lists only cards whose column holds
    // a value: the nameless card drops out of the name search, and 赵六 out of the company search.
    QLineEdit* name = control<QLineEdit>(&main, "edtName");
    QLineEdit* company = control<QLineEdit>(&main, "edtCompany");
    return {
        {name, QStringLiteral("四"), {QStringLiteral("李四")}},
        {name, QStringLiteral("o"), {QStringLiteral("O'Brien")}},
        {name, QStringLiteral("'"), {QStringLiteral("O'Brien")}},
        {name, QStringLiteral("%_"), {kAllCards.mid(0, 6)}}, // wildcards stay wildcards
        {name, QStringLiteral("1_0"), {QStringLiteral("100%_sure")}},
        {name, QString(), {kAllCards.mid(0, 6)}},
        {company, QStringLiteral("东方"), {QStringLiteral("张三"), QStringLiteral("王五")}},
        {company, QStringLiteral("s L"), {QStringLiteral("O'Brien")}},
        {company,
         QString(),
         {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("O'Brien"),
          QStringLiteral("100%_sure"), QString()}},
    };
}

} // namespace

// The fixture has already shown the window, so FirstShow has been cleared.
TEST_F(MainWindow, OpensListingEveryCardByNumberInElevenColumns) {
    EXPECT_FALSE(main->FirstShow);
    EXPECT_EQ(gridNames(), kAllCards);
    const QAbstractItemModel* model = cardGrid()->model();
    ASSERT_EQ(model->columnCount(), 11);
    const QStringList titles = {"姓名",      "职称", "公司名称", "联系电话", "手机号码", "传真号码",
                                "Email地址", "邮编", "网址",     "联系地址", "类别"};
    const QList<int> widths = {80, 60, 250, 100, 100, 100, 100, 60, 150, 400, 80};
    // Titles and widths are checked column by column, so a column moved or resized fails at its
    // own index.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(model->headerData(i, Qt::Horizontal).toString(), titles.at(i));
        EXPECT_EQ(cardGrid()->columnWidth(i), widths.at(i));
    }
    EXPECT_EQ(main->size(), QSize(784, 610));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Zanvoro名片管理系统 V2.0"));
}

// The tree starts with nothing selected, so no class filter applies until one is chosen.
TEST_F(MainWindow, TheClassTreeShowsTheRootAndEveryClassExpanded) {
    QTreeWidget* tree = classTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("所有名片"));
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_TRUE(root->isExpanded());
    // 重要 is three levels down: root, first class, its first child, then that child's first child.
    EXPECT_EQ(root->child(0)->child(0)->child(0)->text(0), QStringLiteral("重要"));
    EXPECT_EQ(tree->selectedItems().size(), 0);
}

// The cases run in order on one window, each replacing the class filter left by the one before. 客户
// lists a subset of 公司's cards, and the root lists every card, the nameless one included.
TEST_F(MainWindow, AClassListsItsCardsAndThoseOfAllClassesBelowIt) {
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("公司"), {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}},
        {QStringLiteral("客户"), {QStringLiteral("李四"), QStringLiteral("王五")}},
        {QStringLiteral("供应商"), {}},
        {QStringLiteral("朋友"), {QStringLiteral("赵六")}},
        {QStringLiteral("所有名片"), kAllCards},
    };
    for (const auto& [name, cards] : cases) {
        selectClass(name);
        EXPECT_EQ(gridNames(), cards) << name.toStdString();
    }
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
}

// tabView switches to the card view (tab 1). Typing a search leaves that tab as it is; choosing a
// class returns to the grid (tab 0).
TEST_F(MainWindow, SelectingAClassShowsTheGridTabAndQuickSearchDoesNot) {
    click("tabView");
    nameSearch()->setText(QStringLiteral("三"));
    EXPECT_EQ(main->activeTab(), 1);
    selectClass(QStringLiteral("朋友"));
    EXPECT_EQ(main->activeTab(), 0);
    EXPECT_EQ(nameSearch()->text(), QStringLiteral("三")); // the search box keeps its text
}

TEST_F(MainWindow, QuickSearchFindsTheTextAnywhereAsTyped) {
    for (const auto& [box, text, cards] : typedSearches(*main)) {
        box->setText(QStringLiteral("x")); // so that the next text is a change
        box->setText(text);
        EXPECT_EQ(gridNames(), cards) << text.toStdString();
    }
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
}

// With 拼音 ticked, letters typed in a box also find the cards by the pinyin of the column; off,
// as the program starts the first time, they do not. The choice is kept for the next run.
TEST_F(MainWindow, ThePinyinBoxFindsCardsByPinyinAndIsRemembered) {
    // Off is the state of a fresh ini file, so "zs" matches no name by its letters.
    auto* pinyin = the<QCheckBox>("chkPinyin");
    EXPECT_FALSE(pinyin->isChecked());
    nameSearch()->setText(QStringLiteral("zs"));
    EXPECT_EQ(gridNames(), QStringList());
    pinyin->setChecked(true); // the search in the list is answered again
    waitForQuickSearch();
    EXPECT_EQ(gridNames(), QStringList{QStringLiteral("张三")});
    companySearch()->setText(QStringLiteral("dongfang"));
    EXPECT_EQ(gridNames(), (QStringList{QStringLiteral("张三"), QStringLiteral("王五")}));
    companySearch()->setText(QStringLiteral("Ltd"));
    EXPECT_EQ(gridNames(), QStringList{QStringLiteral("O'Brien")});

    // make_unique builds the new window before the assignment destroys the old one, so the ticked
    // box must already be written to zanvoro.ini when it is ticked, not when the old window
    // closes.
    main = std::make_unique<TfrmMain>(dm);
    EXPECT_TRUE(the<QCheckBox>("chkPinyin")->isChecked());
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/zanvoro.ini")));
}

// Until the copy is read the engine answers the typing, on a connection of its own: the same
// cards, and no search statement on the program's connection (the interface thread's).
TEST_F(MainWindow, BeforeTheCopyIsReadTypingIsAnsweredOffTheInterfaceThread) {
    // With the copy dropped the engine has to answer every search, and the expected cards are the
    // same as in the test above.
    dropCardText(dm);
    // From here on every statement run on dm.conn is recorded; holding returns those that contain
    // the given text.
    const StatementLog onConn(dm.conn);
    for (const auto& [box, text, cards] : typedSearches(*main)) {
        box->setText(QStringLiteral("x"));
        box->setText(text);
        EXPECT_EQ(gridNames(), cards) << text.toStdString();
    }
    EXPECT_EQ(onConn.holding(QStringLiteral("like :text")), QStringList());
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
}

// With a search shown, each command that changes cards lists them again by the same search, off
// the interface thread, and the list stays on its current card.
TEST_F(MainWindow, AfterACommandTheSearchShownIsRunAgainOffTheInterfaceThread) {
    // The search "三" stays in the name box through every command, so each list below is what that
    // search finds after the command.
    nameSearch()->setText(QStringLiteral("三"));
    ASSERT_EQ(gridNames(), QStringList{QStringLiteral("张三")});
    const StatementLog onConn(dm.conn);
    // Inserts a card straight into the table behind the window's back. The window can then list it
    // only by running the search again, and IDs 20 and 21 keep clear of the fixture's cards.
    const auto writeBehind = [this](int id, const QString& name) {
        dm.conn.exec(QStringLiteral("insert into NameCard (ID, Name) values (:id, :name)"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}});
    };
    // The commands run in order and their changes add up, so each expected list includes the cards
    // of the commands before it.
    const std::vector<std::tuple<QString, std::function<void()>, QStringList>> commands = {
        {QStringLiteral("增加名片"),
         [this] { addCard(QStringLiteral("三丰")); },
         {QStringLiteral("张三"), QStringLiteral("三丰")}},
        {QStringLiteral("保存修改"),
         [this] {
             // Edit, set the field, then save: the rename from 张三 to 张三三 still contains 三, so the
             // card stays listed under its new name.
             the<QPushButton>("RzBtnCardEdit")->click();
             cardList()->setFieldValue(cardList()->fieldIndex(QStringLiteral("Name")),
                                       QStringLiteral("张三三"));
             the<QPushButton>("RzBtnCardSave")->click();
         },
         {QStringLiteral("张三三"), QStringLiteral("三丰")}},
        {QStringLiteral("分类设置"),
         [this, writeBehind] {
             writeBehind(20, QStringLiteral("三姐"));
             // The zero timer fires inside the dialog's own modal event loop and closes the
             // dialog, so click returns once the dialog has been shown and dismissed.
             QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
             click("itmClassSet");
         },
         {QStringLiteral("张三三"), QStringLiteral("三丰"), QStringLiteral("三姐")}},
        {QStringLiteral("查找名片"),
         [this, writeBehind] {
             writeBehind(21, QStringLiteral("三哥"));
             QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
             click("itmFindCard");
         },
         {QStringLiteral("张三三"), QStringLiteral("三丰"), QStringLiteral("三姐"), QStringLiteral("三哥")}},
    };
    for (const auto& [command, run, listed] : commands) {
        SCOPED_TRACE(command.toStdString());
        run();
        waitForQuickSearch();
        EXPECT_EQ(gridNames(), listed);
        // ID 1 is 张三, current since the first search; every reload has to keep it current.
        EXPECT_EQ(cardList()->fieldByName(QStringLiteral("ID")).asInteger(), 1); // still current
    }
    EXPECT_EQ(onConn.holding(QStringLiteral("like :text")), QStringList());
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
}

// Each step replaces the filter before it, and no two are combined.
TEST_F(MainWindow, TheLastFilterAppliedWins) {
    selectClass(QStringLiteral("客户"));
    nameSearch()->setText(QStringLiteral("三")); // searches all cards, not only the class
    EXPECT_EQ(gridNames(), QStringList{QStringLiteral("张三")});
    selectClass(QStringLiteral("公司"));
    // Choosing 公司 drops the name search and lists the class's three cards.
    EXPECT_EQ(gridNames().size(), 3);
    companySearch()->setText(QStringLiteral("西湖")); // ignores the name box
    EXPECT_EQ(gridNames(), QStringList{QStringLiteral("李四")});
}

// QuickSearch is called straight away three times with no event processing in between, so only the
// last text should be answered.
TEST_F(MainWindow, OnlyTheLastOfQuickKeystrokesIsShown) {
    for (const char16_t* text : {u"张", u"李", u"王"})
        main->QuickSearch(QStringLiteral("Name"), QString::fromUtf16(text)); // no time to answer between
    waitForQuickSearch();
    EXPECT_EQ(gridNames(), QStringList{QStringLiteral("王五")});
    // Processing events again lets any late answer for 张 or 李 arrive; the list must still show 王五.
    QCoreApplication::processEvents();
    EXPECT_EQ(gridNames(), QStringList{QStringLiteral("王五")});
}

// An answer of many cards is handed to the list as it is, not copied on the interface thread: the
// list takes its keys, and what it lists is what the search found.
TEST_F(MainWindow, TheListTakesASearchsAnswerWithoutACopy) {
    // The window finds its search object as a child; the test listens to the same finished signal.
    auto* search = main->findChild<CardSearch*>();
    ASSERT_NE(search, nullptr);
    std::vector<std::size_t> left; // keys the answer still held once the window had it
    // The test connects after the window did, and Qt calls slots in connection order, so this slot
    // sees the answer after the window has taken it. A size of 0 means the keys were moved out
    // rather than copied. The local QObject ends the connection when the test ends.
    const QObject listening;
    QObject::connect(search, &CardSearch::finished, &listening,
                     [&](const CardSearch::Answer& answer) { left.push_back(answer->keys.size()); });
    nameSearch()->setText(QStringLiteral("三"));
    EXPECT_EQ(gridNames(), QStringList{QStringLiteral("张三")});
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    click("itmFindCard"); // the search shown is answered again and refreshes the list
    waitForQuickSearch();
    EXPECT_EQ(gridNames(), QStringList{QStringLiteral("张三")});
    // Two answers arrived, one for the typing and one for the rerun after 查找名片, and both were
    // emptied by the window.
    EXPECT_EQ(left, (std::vector<std::size_t>{0, 0}));
}

// The class is chosen after the search started but before its answer came, so the answer must not
// replace the class's list.
TEST_F(MainWindow, AClassSelectedWhileASearchRunsWins) {
    main->QuickSearch(QStringLiteral("Name"), QStringLiteral("三"));
    selectClass(QStringLiteral("朋友"));
    waitForQuickSearch();
    EXPECT_EQ(gridNames(), QStringList{QStringLiteral("赵六")});
}

// Moves to 张三 (ID 1) so that the question names a known card.
TEST_F(MainWindow, DeletingACardAsksByNameAndTakesItsNotesWithIt) {
    cardList()->first();
    // A No answer must leave every card listed and in the table.
    MessageBoxes::setNextAnswer(QMessageBox::No);
    click("itmDeleteCard");
    const ShownMessage& question = test::oneBoxShown();
    EXPECT_EQ(question.text, QStringLiteral("您真的要删除 张三 的名片吗？"));
    EXPECT_EQ(question.caption, QStringLiteral("确定"));
    EXPECT_EQ(question.icon, QMessageBox::Warning);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(gridNames(), kAllCards);

    MessageBoxes::setNextAnswer(QMessageBox::Yes);
    click("itmDeleteCard");
    // A Yes answer deletes the card and its notes, and leaves one note of another card. The list
    // moves on to the next card, 李四.
    EXPECT_EQ(gridNames(), kAllCards.mid(1));
    EXPECT_EQ(count(QStringLiteral("select count(*) from NameCard where ID = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from NoteCard where Card_ID = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from NoteCard")), 1);
    EXPECT_EQ(cardList()->fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("李四"));
    // The card text copy must agree with the engine after the delete.
    expectCopyMatchesEngine(dm);
}

// "nobody" empties the list, so deleting has no card to ask about.
TEST_F(MainWindow, DeletingFromAnEmptyListOrACardWithoutANameDeletesNothing) {
    nameSearch()->setText(QStringLiteral("nobody"));
    click("itmDeleteCard");
    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.text, QStringLiteral("当前没有可删除的信息"));
    EXPECT_EQ(box.caption, QStringLiteral("提示"));
    EXPECT_EQ(box.icon, QMessageBox::Warning);

    MessageBoxes::clearShown();
    // "Nameless" matches a company, which leaves a card with no name current; the delete stops at
    // the error box.
    companySearch()->setText(QStringLiteral("Nameless"));
    click("itmDeleteCard");
    EXPECT_EQ(test::oneBoxShown().caption,
              QStringLiteral("Zanvoro名片管理系统 V2.0")); // the conversion error
    // Neither attempt deleted anything: all seven cards remain.
    EXPECT_EQ(count(QStringLiteral("select count(*) from NameCard")), 7);
}

// moveTo counts rows from 0, so row 1 is the second card, ID 2 (李四).
TEST_F(MainWindow, CtrlDeleteInTheGridAsksTheGridsOwnQuestion) {
    cardList()->moveTo(1);
    // Cancel on the grid's own question must leave all seven cards.
    MessageBoxes::setNextAnswer(QMessageBox::Cancel);
    QTest::keyClick(cardGrid(), Qt::Key_Delete, Qt::ControlModifier);
    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.text, QStringLiteral("Delete record?"));
    EXPECT_EQ(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(count(QStringLiteral("select count(*) from NameCard")), 7);

    MessageBoxes::setNextAnswer(QMessageBox::Ok);
    QTest::keyClick(cardGrid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(count(QStringLiteral("select count(*) from NameCard where ID = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from NoteCard where Card_ID = 2")), 0);
    expectCopyMatchesEngine(dm);
}

// While the question is open, a quick search's answer replaces the list (here the typing is done
// while the box is shown). The card the question was about is the one deleted, with its notes,
// whether the new list holds it elsewhere or not at all; the list keeps its other cards.
TEST_F(MainWindow, AConfirmedDeleteDeletesTheCardItAskedAboutWhateverTheListShowsMeanwhile) {
    // One case for each way of starting a delete, and for whether the new list still holds the
    // asked-about card.
    struct Case {
        bool fromGrid; // Ctrl+Delete in the grid, otherwise 删除名片
        int row;       // the current row of all cards when the question is asked
        QLineEdit* box;
        QString typed;
        qint64 deleted;
        QStringList listed; // afterwards, the current card first
    };
    // Case 1: row 2 is 王五 (ID 3), and 东方 lists 张三 and 王五, so the deleted card was in the new list.
    // Case 2: row 1 is 李四 (ID 2), and 赵 lists only 赵六, so the deleted card was not. Case 3: row 0
    // is 张三 (ID 1), and "o" lists O'Brien.
    const std::vector<Case> cases = {
        {false, 2, companySearch(), QStringLiteral("东方"), 3, {QStringLiteral("张三")}},
        {true, 1, nameSearch(), QStringLiteral("赵"), 2, {QStringLiteral("赵六")}},
        {false, 0, nameSearch(), QStringLiteral("o"), 1, {QStringLiteral("O'Brien")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case starts from the full list, so row numbers count every card still left after
        // the earlier cases.
        CardListQueries::showAll(*cardList());
        cardList()->moveTo(c.row);
        const QString asked = cardList()->fieldByName(QStringLiteral("Name")).asString();
        MessageBoxes::clearShown();
        // The callback runs while the box is open, so the search answer lands between the question
        // and the answer.
        MessageBoxes::setWhileShown([&c] { c.box->setText(c.typed); });
        MessageBoxes::setNextAnswer(c.fromGrid ? QMessageBox::Ok : QMessageBox::Yes);
        if (c.fromGrid)
            QTest::keyClick(cardGrid(), Qt::Key_Delete, Qt::ControlModifier);
        else
            click("itmDeleteCard");
        // Cleared so that later boxes do not type again.
        MessageBoxes::setWhileShown(nullptr);

        const ShownMessage& box = test::oneBoxShown();
        // Only 删除名片 asks by name; the grid's question reads the same for any card.
        if (!c.fromGrid) {
            EXPECT_EQ(box.text, u"您真的要删除 " + asked + u" 的名片吗？");
        }
        const QVariantMap id{{QStringLiteral("id"), c.deleted}};
        EXPECT_EQ(dm.conn.scalar(QStringLiteral("select count(*) from NameCard where ID = :id"), id).toInt(),
                  0);
        EXPECT_EQ(
            dm.conn.scalar(QStringLiteral("select count(*) from NoteCard where Card_ID = :id"), id).toInt(),
            0);
        EXPECT_EQ(gridNames(), c.listed);
        EXPECT_EQ(cardList()->fieldByName(QStringLiteral("Name")).asString(), c.listed.first());
        // Clearing the box ends the search, so the next case's full list is not filtered.
        c.box->clear();
    }
    // Three cases deleted one card each: 7 - 3 = 4 cards.
    EXPECT_EQ(count(QStringLiteral("select count(*) from NameCard")), 4);
    expectCopyMatchesEngine(dm);
}

// A long list is shown with its first screen while the rest of its keys is read; whatever needs
// the whole list gets it: the navigator goes to the last card, the grid shows it, and every card
// is listed in number order.
TEST_F(MainWindow, ALongListShowsItsFirstScreenAtOnceAndIsWholeWhenNeeded) {
    // The recursive query counts from 100 to 399, which adds 300 cards and makes 307.
    run(QStringLiteral("with recursive n(i) as (select 100 union all select i + 1 from n where i < 399)"
                       " insert into NameCard (ID, Name) select i, 'card ' || i from n"));
    CardListQueries::showAll(*cardList());
    // Before anything needs the whole list, fewer than all 307 rows are in the model, and
    // lastButton is still enabled.
    EXPECT_LT(cardGrid()->model()->rowCount(), 307);
    EXPECT_TRUE(the<QToolButton>("lastButton")->isEnabled());

    the<QToolButton>("lastButton")->click();
    // recNo counts from 1 while grid rows count from 0, so the 307th card is grid row 306. Its ID
    // is 399, the highest.
    EXPECT_EQ(cardList()->recNo(), 307);
    EXPECT_EQ(cardList()->fieldByName(QStringLiteral("ID")).asInteger(), 399);
    EXPECT_EQ(cardGrid()->currentIndex().row(), 306);
    EXPECT_FALSE(the<QToolButton>("nextButton")->isEnabled());
    const QStringList names = gridNames();
    ASSERT_EQ(names.size(), 307);
    // Listing is by ID: the seven fixture cards (IDs 1 to 7), then card 100 onward.
    EXPECT_EQ(names.mid(0, 7), kAllCards);
    EXPECT_EQ(names.at(7), QStringLiteral("card 100"));
    EXPECT_EQ(names.last(), QStringLiteral("card 399"));
}

// Odd record numbers are white and even ones take the tooltip base colour.
TEST_F(MainWindow, RowsAreWhiteAndTintedByTheirNumber) {
    const QColor tint = QToolTip::palette().color(QPalette::ToolTipBase);
    EXPECT_EQ(TfrmMain::rowColour(1), QColor(Qt::white));
    EXPECT_EQ(TfrmMain::rowColour(2), tint);
    EXPECT_EQ(TfrmMain::rowColour(3), QColor(Qt::white));
    EXPECT_EQ(TfrmMain::rowColour(-1), QColor(Qt::white)); // a row being appended has no number
    const QAbstractItemModel* model = cardGrid()->model();
    // Grid row 0 is record 1 (white) and row 1 is record 2 (tinted).
    EXPECT_EQ(model->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(model->index(1, 3).data(Qt::BackgroundRole).value<QColor>(), tint);
    nameSearch()->setText(QStringLiteral("五")); // the first row of any result is white
    EXPECT_EQ(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
}

TEST_F(MainWindow, TheGridAndTheNavigatorFollowTheCurrentCard) {
    // Grid row 2 is record 3, 王五, whose class is 重要.
    cardGrid()->selectRow(2);
    EXPECT_EQ(cardList()->recNo(), 3);
    EXPECT_EQ(the<DBEdit>("dbedtClassName")->text(), QStringLiteral("重要"));
    cardList()->last();
    EXPECT_EQ(cardGrid()->currentIndex().row(), 6);
    // The vertical header marks the current row with ▶.
    EXPECT_EQ(cardGrid()->model()->headerData(6, Qt::Vertical).toString(), QStringLiteral("▶"));
    EXPECT_FALSE(the<DBEdit>("dbedtClassName")->isEnabled());
    // A double-click on the current row's cell opens the card view.
    QTest::mouseDClick(cardGrid()->viewport(), Qt::LeftButton, {},
                       cardGrid()->visualRect(cardGrid()->currentIndex()).center());
    EXPECT_EQ(main->activeTab(), 1);
}

// A class and a company search are set, so the full list afterwards shows that coming back cleared
// both filters while the box text and the tree selection stay.
TEST_F(MainWindow, ComingBackFromTheTrayListsAllCardsWithoutAskingAgain) {
    selectClass(QStringLiteral("朋友"));
    companySearch()->setText(QStringLiteral("东方"));
    main->hide();
    // The first tray action is 显示主窗口.
    the<QMenu>("pmIcon")->actions().first()->trigger(); // 显示主窗口
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(gridNames(), kAllCards);
    EXPECT_EQ(companySearch()->text(), QStringLiteral("东方"));
    EXPECT_EQ(classTree()->currentItem()->text(0), QStringLiteral("朋友"));
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
}

TEST_F(MainWindow, TheCommandBarHasFourGroupsOneOpenAtATime) {
    CommandBar* bar = the<CommandBar>("OutlookBar1");
    ASSERT_EQ(bar->groupCount(), 4);
    const QStringList groups = {"名片操作", "附加功能", "数据库", "系统设置"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar->header(i)->text(), groups.at(i));
    EXPECT_EQ(bar->openGroup(), 0);
    // The spy is made before the click, so a groupOpened signal sent during the slide is caught;
    // the wait allows 2 s.
    QSignalSpy opened(bar, &CommandBar::groupOpened);
    bar->header(2)->click();
    EXPECT_TRUE(bar->isSliding());
    ASSERT_TRUE(opened.wait(2000));
    EXPECT_EQ(bar->openGroup(), 2);
    // Only the open group's buttons are visible: 数据库 holds itmBackup and not itmAddCard.
    EXPECT_TRUE(the<QToolButton>("itmBackup")->isVisibleTo(main.get()));
    EXPECT_FALSE(the<QToolButton>("itmAddCard")->isVisibleTo(main.get()));
}

TEST_F(MainWindow, EveryCommandOfAGroupIsInViewWhenTheGroupIsOpen) {
    CommandBar* bar = the<CommandBar>("OutlookBar1");
    QSignalSpy opened(bar, &CommandBar::groupOpened);
    // Each group is opened in turn, skipping the click when the group is already open, since
    // clicking it would send no groupOpened to wait for.
    for (int group = 0; group < bar->groupCount(); ++group) {
        if (bar->openGroup() != group) {
            bar->header(group)->click();
            ASSERT_TRUE(opened.wait(2000));
        }
        QList<QToolButton*> items;
        for (QToolButton* item : bar->findChildren<QToolButton*>())
            if (item->isVisibleTo(main.get()))
                items.append(item);
        ASSERT_FALSE(items.isEmpty());
        // Every visible button is assumed to share the first one's page.
        QWidget* page = items.first()->parentWidget();
        int bottom = 0;
        for (QToolButton* item : items) {
            SCOPED_TRACE(item->text().toStdString());
            EXPECT_TRUE(page->rect().contains(item->geometry())) << "cut off by the next group";
            EXPECT_GE(item->y(), bottom) << "drawn over the item above";
            EXPECT_GE(item->height(), item->fontMetrics().tightBoundingRect(item->text()).height())
                << "text cut";
            // QRect::bottom is inclusive, so the next item may start one pixel below it.
            bottom = item->geometry().bottom() + 1;
        }
    }
}

TEST_F(MainWindow, FindDuplicatesOpensOneWindowBesideTheListAndAMergeShowsInTheGrid) {
    // A second 张三 (ID 8) sharing a company gives the window a duplicate to find.
    run(QStringLiteral(
        "insert into NameCard (ID, Name, Company, Class, ClassName) values (8, '张三', '东方电子', "
        "2, '客户')"));
    click("itmFindDuplicates");
    // Clicking twice must still leave one window.
    click("itmFindDuplicates"); // brings the open window to the front
    const QList<TfrmDuplicates*> windows = main->findChildren<TfrmDuplicates*>();
    ASSERT_EQ(windows.size(), 1);
    TfrmDuplicates* window = windows.first();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    // The window is not modal, so no modal widget is active and the main window can still be used.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The duplicate search runs in the background; the test waits up to 10 s for it to finish.
    ASSERT_TRUE(QTest::qWaitFor([window] { return !window->isSearching(); }, 10000));

    MessageBoxes::setNextAnswer(QMessageBox::Yes);
    test::control<QPushButton>(window, "btnMerge")->click();
    // After the merge 张三 is listed last, where ID 8 sorts, and its notes are on card 8.
    EXPECT_EQ(gridNames(), (QStringList{QStringLiteral("李四"), QStringLiteral("王五"),
                                        QStringLiteral("赵六"), QStringLiteral("O'Brien"),
                                        QStringLiteral("100%_sure"), QString(), QStringLiteral("张三")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from NoteCard where Card_ID = 8")), 2);
    test::expectCopyMatchesEngine(dm);
    window->close();
}

TEST_F(MainWindow, TheLaunchersStartTheDesktopsEditorAndCalculator) {
    // Scripted mode records each start request instead of launching a program.
    DesktopShell::setScripted(true);
    click("itmNotepad");
    click("itmCalculator");
    ASSERT_EQ(DesktopShell::requests().size(), 2);
    // Each request starts with "start", the program, then "|".
    EXPECT_TRUE(DesktopShell::requests().at(0).startsWith(QStringLiteral("start gnome-text-editor|")));
    EXPECT_TRUE(DesktopShell::requests().at(1).startsWith(QStringLiteral("start gnome-calculator|")));
}

TEST_F(MainWindow, TheStatusBarShowsTheDatabasePathAndTheClock) {
    EXPECT_TRUE(the<QLabel>("statusPath")->text().endsWith(QStringLiteral("/DataBase/NameCardV20.mdb")));
    EXPECT_EQ(the<QLabel>("statusPath")->width(), 500);
    EXPECT_TRUE(the<QLabel>("statusClock")->text().startsWith(QStringLiteral("今天是:")));
    EXPECT_TRUE(the<QLabel>("statusClock")->text().contains(QStringLiteral("  现在时间为：")));
}

// Uses no fixture: a fresh folder and data module, so the window has not yet been shown.
TEST(MainWindowLogin, EndingTheProgramAtTheLoginNeverShowsTheWindow) {
    TempDir dir;
    TDM dm(dir.path());
    dm.DataModuleCreate();
    TfrmMain main(dm);
    // The timer fires inside the login dialog's modal loop within ShowWindow and presses Exit.
    QTimer::singleShot(0,
                       [] { control<QPushButton>(QApplication::activeModalWidget(), "RzBtnExit")->click(); });
    EXPECT_FALSE(main.ShowWindow());
    EXPECT_FALSE(main.isVisible());
    // FirstShow is still set, as the window never got past the login.
    EXPECT_TRUE(main.FirstShow);
}

TEST(MainWindowLogin, TheFirstLoginOfANewDatabaseOffersTheUpgradeBeforeTheWindowShows) {
    TempDir dir;
    TDM dm(dir.path());
    dm.DataModuleCreate();
    TfrmMain main(dm);
    bool windowShownDuringTheOffer = true;
    // The outer timer fires in the login dialog and queues the inner one before pressing OK. The
    // inner timer then fires in the next modal loop, the upgrade offer, records whether the window
    // was visible yet, and declines with qx.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            auto* offer = qobject_cast<TfrmSjsj*>(QApplication::activeModalWidget());
            ASSERT_NE(offer, nullptr);
            windowShownDuringTheOffer = main.isVisible();
            test::control<QPushButton>(offer, "qx")->click();
        });
        control<QPushButton>(QApplication::activeModalWidget(), "RzBtnOk")->click();
    });
    EXPECT_TRUE(main.ShowWindow());
    EXPECT_FALSE(windowShownDuringTheOffer);
    EXPECT_TRUE(main.isVisible());
    // Declining leaves Regchk at 0.
    EXPECT_EQ(dm.conn.scalar(QStringLiteral("select Regchk from UserName")).toInt(), 0);
}

TEST_F(MainWindow, TheTrayMenuReadsAsTheProgramsMenu) {
    QStringList items;
    // Separators are written as "-" so the menu can be compared as one list.
    for (const QAction* action : the<QMenu>("pmIcon")->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items,
              QStringList({QStringLiteral("显示主窗口"), QStringLiteral("-"), QStringLiteral("关于..."),
                           QStringLiteral("-"), QStringLiteral("退出...")}));
    EXPECT_EQ(the<QSystemTrayIcon>("TCIcon1")->toolTip(), QStringLiteral("Zanvoro名片管理系统 V2.0"));
}

TEST_F(MainWindow, WithoutANotificationAreaMinimisingLeavesTheWindowReachable) {
    // The test depends on the offscreen platform having no tray.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()); // the offscreen desktop has none
    main->showMinimized();
    QCoreApplication::processEvents();
    // With no tray to hide into, minimising must not hide the window, and the tray icon stays
    // hidden.
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(the<QSystemTrayIcon>("TCIcon1")->isVisible());
}

TEST_F(MainWindow, ANewCardShowsInTheListWhenItsDialogCloses) {
    addCard(QStringLiteral("孙七"));
    EXPECT_EQ(gridNames().last(), QStringLiteral("孙七"));
    // The new card takes the next ID, 8, with class 0.
    EXPECT_EQ(count(QStringLiteral("select count(*) from NameCard where ID = 8 and Class = 0")), 1);
    expectCopyMatchesEngine(dm);
    nameSearch()->setText(QStringLiteral("七")); // the quick search finds it at once
    EXPECT_EQ(gridNames(), QStringList{QStringLiteral("孙七")});
}

TEST_F(MainWindow, TheClassTreeShowsTheClassesAddedInTheClassSettings) {
    // Made before the dialog opens, so the main tree's refill after the dialog closes is caught.
    QSignalSpy refilled(TreeFillNotifier::of(classTree()), &TreeFillNotifier::treeFilled);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmClassSet*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QSignalSpy filled(TreeFillNotifier::of(test::control<QTreeWidget>(dialog, "tv1")),
                          &TreeFillNotifier::treeFilled);
        // The dialog's tree may already be filled when the timer fires; in that case the count is
        // above 0 and there is nothing to wait for.
        ASSERT_TRUE(filled.count() > 0 || filled.wait(5000));
        test::control<QTreeWidget>(dialog, "tv1")
            ->setCurrentItem(test::control<QTreeWidget>(dialog, "tv1")->topLevelItem(0));
        test::control<QLineEdit>(dialog, "edtName")->setText(QStringLiteral("同学"));
        // Adds 同学 under the first top-level class, then accepts, which leads the main tree to
        // refill.
        dialog->RzBtnAddClick();
        dialog->accept();
    });
    click("itmClassSet");
    ASSERT_TRUE(refilled.wait(5000));
    EXPECT_EQ(classTree()->findItems(QStringLiteral("同学"), Qt::MatchExactly | Qt::MatchRecursive).size(),
              1);
}

TEST_F(MainWindow, TheClassFilterFollowsTheSelectionByKeyboardAndByCodeToo) {
    selectClass(QStringLiteral("朋友")); // the mouse
    EXPECT_EQ(gridNames(), QStringList{QStringLiteral("赵六")});
    // Up from 朋友 lands on 供应商, so the filter follows keyboard moves as well.
    QTest::keyClick(classTree(), Qt::Key_Up); // 供应商, which holds no card
    EXPECT_EQ(classTree()->currentItem()->text(0), QStringLiteral("供应商"));
    EXPECT_TRUE(gridNames().isEmpty());
    // Setting the root from code lists every card again.
    classTree()->setCurrentItem(classTree()->topLevelItem(0));
    EXPECT_EQ(gridNames(), kAllCards);
}

TEST_F(MainWindow, ADoubleClickBelowTheLastRowOrOnAnEmptyListShowsTheCardView) {
    // 4 px above the viewport's bottom edge, below the last row even of the full seven-card list.
    const QPoint belowTheRows(40, cardGrid()->viewport()->height() - 4);
    // An empty text lists all cards; "no such name" lists none.
    for (const QString& search : {QString(), QStringLiteral("no such name")}) {
        nameSearch()->setText(search);
        click("tabGrid");
        QTest::mouseDClick(cardGrid()->viewport(), Qt::LeftButton, {}, belowTheRows);
        EXPECT_EQ(main->activeTab(), 1) << search.toStdString();
    }
}

TEST_F(MainWindow, ADoubleClickOnTheTitleRowTheRowIndicatorOrTheirCornerShowsTheCardView) {
    // Shown so that the headers and the corner button are laid out with real sizes.
    main->show();
    DBGrid* grid = cardGrid();
    // The grid's first direct child button, taken as the corner where the two headers meet.
    QWidget* corner = grid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(corner, nullptr);
    const struct {
        const char* place;
        QWidget* widget;
        QPoint at;
    } places[] = {
        {"a column title", grid->horizontalHeader()->viewport(),
         QPoint(grid->columnWidth(0) / 2, grid->horizontalHeader()->height() / 2)},
        {"the row indicator", grid->verticalHeader()->viewport(),
         QPoint(grid->verticalHeader()->width() / 2, grid->rowHeight(0) / 2)},
        {"the corner", corner, corner->rect().center()},
    };
    // tabGrid is clicked first each time, so each double-click has to switch the tab again.
    for (const auto& place : places) {
        click("tabGrid");
        QTest::mouseDClick(place.widget, Qt::LeftButton, {}, place.at);
        EXPECT_EQ(main->activeTab(), 1) << place.place;
    }
}

TEST_F(MainWindow, ComingBackFromTheTrayLeavesTheWindowWhereTheUserMovedIt) {
    // An odd offset, unlikely to match any position the window might be put back to.
    const QPoint moved = main->pos() + QPoint(-37, 23);
    main->move(moved);
    main->hide();
    the<QMenu>("pmIcon")->actions().first()->trigger(); // 显示主窗口
    EXPECT_EQ(main->pos(), moved);
}

TEST(MainWindowStatus, TheFirstPanelSpellsDataBaseSoWhateverTheFolderIsCalled) {
    TempDir dir;
    // The folder is created in lower case, yet the path shown spells DataBase, in native
    // separators.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("database")));
    TDM dm(dir.path());
    dm.DataModuleCreate();
    TfrmMain main(dm);
    EXPECT_EQ(
        control<QLabel>(&main, "statusPath")->text(),
        QDir::toNativeSeparators(QDir(dir.path()).filePath(QStringLiteral("DataBase/NameCardV20.mdb"))));
}
