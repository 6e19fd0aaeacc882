/*
 * Drives the add-card dialog through its widgets, found by object name, against a fixture
 * database, and checks both what the dialog shows and what it stores. The AddCardTest fixture
 * builds the dialog through open(), which can wait until the class picker has been filled.
 * pickClass() drops the picker down and double-clicks a class the way a user would. The tests
 * expect the name to be checked before the e-mail, empty fields to be filled with defaults, and
 * each new card to get a number one above the highest in use. The parameterised suites take their
 * cases from the tables beside them, and AddCardClasses adds three classes before it opens the
 * dialog.
 */
#include "TFrmAddCard.h"
#include "AppInfo.h"
#include "CardsFixture.h"
#include "ClassPicker.h"
#include "Controls.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "TTreeUtils.h"
#include "TreeFillNotifier.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <sqlite3.h>

using namespace zanvoro;
using zanvoro::test::CardsFixture;
using zanvoro::test::control;

namespace {

// Text of the picker's root node; a card with no class picked, or with the root picked, is stored
// with class 0 under this name.
const QString kRoot = QStringLiteral("所有名片");
// Default text the dialog writes into empty fields and stores in their columns; an e-mail equal to
// it passes the check.
const QString kNone = QStringLiteral("无");

class AddCardTest : public CardsFixture {
protected:
    // Opens the dialog and, when asked, waits until its class picker shows the classes.
    void open(bool waitForClasses = false) {
        // Built with no parent and owned by the fixture, so it lives until the test ends or open()
        // is called again.
        dialog = std::make_unique<TFrmAddCard>(dm, nullptr);
        // The spy is attached before show() so that it is already listening when the picker is
        // filled; the wait allows up to 20 seconds.
        QSignalSpy filled(TreeFillNotifier::of(picker()), &TreeFillNotifier::treeFilled);
        dialog->show();
        if (waitForClasses) {
            ASSERT_TRUE(filled.wait(20000));
        }
    }

    QLineEdit* field(const char* name) const { return control<QLineEdit>(dialog.get(), name); }
    QPushButton* button(const char* name) const { return control<QPushButton>(dialog.get(), name); }
    QPlainTextEdit* memo() const { return control<QPlainTextEdit>(dialog.get(), "mmo1"); }
    ClassPicker* picker() const { return control<ClassPicker>(dialog.get(), "tvDept"); }
    // The arrow on the class field.
    void dropDownPicker() const { control<QToolButton>(dialog.get(), "btn1")->click(); }

    // The eleven line edits, with the class field last; used wherever every field must be empty.
    QList<QLineEdit*> textFields() const {
        QList<QLineEdit*> fields;
        for (const char* name : {"edtName", "edtPost", "edtCompany", "edtTel", "edtMobile", "edtFax",
                                 "edtEmail", "edtHttp", "edtAddress", "edtZip", "edtClass"})
            fields.append(field(name));
        return fields;
    }

    // QTreeWidgetItemIterator visits every node, collapsed or not, depth first; the first node
    // whose first column matches wins, and null comes back when none does.
    QTreeWidgetItem* classNode(const QString& text) const {
        for (QTreeWidgetItemIterator it(picker()); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }

    // Picks a class as a user would: drop the picker down, bring the node into view, then click
    // and double-click its centre.
    void pickClass(const QString& text) {
        dropDownPicker();
        QTreeWidgetItem* node = classNode(text);
        ASSERT_NE(node, nullptr) << text.toStdString();
        ClassPicker* tree = picker();
        // Scrolling first keeps the node's rectangle inside the viewport, so the clicks land on
        // it.
        tree->scrollToItem(node);
        const QPoint centre = tree->visualItemRect(node).center();
        // The single click selects the node; a double-click with nothing selected changes nothing,
        // as a test below shows.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centre);
    }

    std::unique_ptr<TFrmAddCard> dialog;
};

// The widgets the Tab key visits, from the name field on.
QList<QWidget*> keyboardOrder(QWidget* window, QWidget* first) {
    // Walks the circular focus chain once from first, keeping widgets that take Tab focus, are
    // enabled and would be visible in window; the loop ends when the chain returns to first.
    QList<QWidget*> order;
    QWidget* widget = first;
    do {
        // TabFocus is a bit of the policy, so StrongFocus and WheelFocus widgets pass too;
        // isVisibleTo() judges visibility against window rather than the screen.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(window))
            order.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return order;
}

} // namespace

// A freshly opened dialog: every field and the memo empty, the class field disabled with ClassID
// 0, the picker hidden and the four buttons labelled.
TEST_F(AddCardTest, OpensEmptyWithTheClassFieldGreyedAndThePickerHidden) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("新增名片"));
    EXPECT_EQ(dialog->size(), QSize(550, 331));
    for (const QLineEdit* field : textFields())
        EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(memo()->toPlainText().isEmpty());
    EXPECT_FALSE(field("edtClass")->isEnabled());
    EXPECT_EQ(dialog->ClassID, 0);
    EXPECT_FALSE(picker()->isVisible());
    EXPECT_EQ(button("RzBitBtn2")->text(), QStringLiteral("保存继续"));
    EXPECT_EQ(button("RzBitBtn1")->text(), QStringLiteral("保存退出"));
    EXPECT_EQ(button("RzBtnAll")->text(), QStringLiteral("重  填"));
    EXPECT_EQ(button("RzBtnClose")->text(), QStringLiteral("关  闭"));
}

// The Tab order differs from textFields(): the zip field comes right after the company. The second
// check shows that dropping the picker down does not add it to the order.
TEST_F(AddCardTest, TheKeyboardVisitsTheFieldsThenTheButtonsButNotThePicker) {
    open();
    const QList<QWidget*> expected = {field("edtName"),
                                      field("edtPost"),
                                      field("edtCompany"),
                                      field("edtZip"),
                                      field("edtTel"),
                                      field("edtMobile"),
                                      field("edtFax"),
                                      field("edtEmail"),
                                      field("edtHttp"),
                                      field("edtAddress"),
                                      memo(),
                                      button("RzBitBtn2"),
                                      button("RzBitBtn1"),
                                      button("RzBtnAll"),
                                      button("RzBtnClose")};
    EXPECT_EQ(keyboardOrder(dialog.get(), field("edtName")), expected);
    dropDownPicker();
    EXPECT_EQ(keyboardOrder(dialog.get(), field("edtName")), expected);
}

// One row of the check table: what is typed, the box expected (message null when the save should
// pass) and which field should then have the focus.
struct CheckCase {
    const char* name;
    const char* email;
    const char* message; // nullptr: the check passes
    const char* caption;
    QMessageBox::Icon icon;
    bool focusOnName;
};

class AddCardCheck : public AddCardTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(AddCardCheck, NameThenEmailAreCheckedBeforeAnyDefaultIsWritten) {
    const CheckCase& c = GetParam();
    open();
    field("edtName")->setText(QString::fromUtf8(c.name));
    field("edtEmail")->setText(QString::fromUtf8(c.email));
    // Focus starts on the close button, so the focus check below shows that the dialog itself
    // moved it to the offending field.
    button("RzBtnClose")->setFocus();
    // Save-and-continue, which keeps the dialog open after a save.
    button("RzBitBtn2")->click();

    if (!c.message) {
        EXPECT_TRUE(MessageBoxes::shown().isEmpty());
        EXPECT_EQ(cardNumbers(), QList<int>{1});
        const QVariantMap stored = card(1);
        EXPECT_EQ(stored.value(QStringLiteral("Name")).toString(), QString::fromUtf8(c.name));
        const QString email = QString::fromUtf8(c.email);
        EXPECT_EQ(stored.value(QStringLiteral("Email")).toString(), email.isEmpty() ? kNone : email);
        return;
    }
    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.text, QString::fromUtf8(c.message));
    EXPECT_EQ(box.caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    // Name failures move the focus to the name field, e-mail failures to the e-mail field.
    EXPECT_EQ(dialog->focusWidget(), c.focusOnName ? field("edtName") : field("edtEmail"));
    EXPECT_TRUE(cardNumbers().isEmpty());
    // Everything stays as typed: no default was written.
    EXPECT_EQ(field("edtName")->text(), QString::fromUtf8(c.name));
    EXPECT_EQ(field("edtEmail")->text(), QString::fromUtf8(c.email));
    EXPECT_TRUE(field("edtPost")->text().isEmpty());
    EXPECT_TRUE(field("edtClass")->text().isEmpty());
    EXPECT_TRUE(memo()->toPlainText().isEmpty());
}

// The first case has both an empty name and the e-mail that fails in the second case, yet it gets
// the name warning, which shows the name is checked first. An e-mail of blanks alone is refused,
// while a name of blanks passes.
INSTANTIATE_TEST_SUITE_P(
    Table, AddCardCheck,
    ::testing::Values(CheckCase{"", "a.b@c", "请正确填写姓名！", "提示", QMessageBox::Warning, true},
                      CheckCase{"张三", "a.b@c", "您输入的E-Mail地址不正确！\r\n请查证后重新输入！", "错误",
                                QMessageBox::Critical, false},
                      CheckCase{"张三", "   ", "您输入的E-Mail地址不正确！\r\n请查证后重新输入！", "错误",
                                QMessageBox::Critical, false},
                      CheckCase{"张三", " a@b.c\t", nullptr, nullptr, QMessageBox::NoIcon,
                                false},                                                  // stored untrimmed
                      CheckCase{"  ", "", nullptr, nullptr, QMessageBox::NoIcon, false}, // blanks are a name
                      CheckCase{"张三", "无", nullptr, nullptr, QMessageBox::NoIcon, false})); // the default

// Save-and-exit with only a name: the dialog accepts and hides, and both the stored card and the
// fields on screen carry kNone, with the class set to the root.
TEST_F(AddCardTest, ANameAloneIsStoredWithTheDefaultsWhichTheFieldsThenShow) {
    open();
    field("edtName")->setText(QStringLiteral("张三"));
    button("RzBitBtn1")->click();

    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    for (QLineEdit* field :
         {field("edtPost"), field("edtCompany"), field("edtZip"), field("edtTel"), field("edtMobile"),
          field("edtFax"), field("edtEmail"), field("edtHttp"), field("edtAddress")})
        EXPECT_EQ(field->text(), kNone);
    EXPECT_EQ(memo()->toPlainText(), kNone);
    EXPECT_EQ(field("edtClass")->text(), kRoot);

    const QVariantMap stored = card(1);
    EXPECT_EQ(stored.value(QStringLiteral("Name")).toString(), QStringLiteral("张三"));
    for (const char* column :
         {"Company", "Post", "Telephone", "Address", "Zip", "Email", "Http", "Fax", "Mobile", "CardMemo"})
        EXPECT_EQ(stored.value(QString::fromUtf8(column)).toString(), kNone) << column;
    // Class 0 with ClassName kRoot is how a card with no picked class is filed.
    EXPECT_EQ(stored.value(QStringLiteral("Class")), QVariant(0));
    EXPECT_EQ(stored.value(QStringLiteral("ClassName")).toString(), kRoot);
}

// The typed values include a single quote, double quotes and a trailing blank, and each must come
// back unchanged from the store.
TEST_F(AddCardTest, SaveAndContinueStoresEveryFieldAsTypedAndStartsAgainEmpty) {
    open();
    const QList<std::pair<QLineEdit*, QString>> typed = {{field("edtName"), QStringLiteral("O'Brien")},
                                                         {field("edtPost"), QStringLiteral("经理")},
                                                         {field("edtCompany"), QStringLiteral("\"大\"公司")},
                                                         {field("edtTel"), QStringLiteral("010-1")},
                                                         {field("edtMobile"), QStringLiteral("139")},
                                                         {field("edtFax"), QStringLiteral("010-2")},
                                                         {field("edtEmail"), QStringLiteral("o@b.cn")},
                                                         {field("edtHttp"), QStringLiteral("http://b.cn")},
                                                         {field("edtAddress"), QStringLiteral("北京 ")},
                                                         {field("edtZip"), QStringLiteral("100000")}};
    for (const auto& [field, text] : typed)
        field->setText(text);
    memo()->setPlainText(QStringLiteral("第一行\n第二行"));
    button("RzBitBtn2")->click();

    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    for (const QLineEdit* field : textFields())
        EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(memo()->toPlainText().isEmpty());

    const QVariantMap stored = card(1);
    // Column names in the same order as typed, so index i pairs a field with its column.
    const QStringList columns = {"Name", "Post",  "Company", "Telephone", "Mobile",
                                 "Fax",  "Email", "Http",    "Address",   "Zip"};
    for (int i = 0; i < typed.size(); ++i)
        EXPECT_EQ(stored.value(columns.at(i)).toString(), typed.at(i).second) << columns.at(i).toStdString();
    // The memo's single line feed is stored as a CR LF pair.
    EXPECT_EQ(stored.value(QStringLiteral("CardMemo")).toString(), QStringLiteral("第一行\r\n第二行"));

    // A second save from the emptied dialog gets the next number, 2.
    field("edtName")->setText(QStringLiteral("李四"));
    button("RzBitBtn2")->click();
    EXPECT_EQ(cardNumbers(), (QList<int>{1, 2}));
}

// IDs already in the table, and the number the new card should get.
struct NumberCase {
    QList<int> existing;
    int next;
};

class CardNumber : public AddCardTest, public ::testing::WithParamInterface<NumberCase> {};

// The new number is the highest ID plus one, not the count plus one: with 1, 2 and 7 in use the
// new card is 8, not 4.
TEST_P(CardNumber, IsOneMoreThanTheHighestInUse) {
    for (int id : GetParam().existing)
        addCard({{QStringLiteral("ID"), id}, {QStringLiteral("Name"), QStringLiteral("旧")}});
    open();
    field("edtName")->setText(QStringLiteral("新"));
    button("RzBitBtn1")->click();
    EXPECT_EQ(card(GetParam().next).value(QStringLiteral("Name")).toString(), QStringLiteral("新"));
    EXPECT_EQ(cardNumbers().size(), GetParam().existing.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, CardNumber,
                         ::testing::Values(NumberCase{{}, 1}, NumberCase{{1}, 2}, NumberCase{{1, 2, 7}, 8}));

// 2147483647 is the largest 32-bit int, so one more is out of range: no card is stored, a box
// captioned with the application title appears and the dialog stays open.
TEST_F(AddCardTest, NoCardIsStoredWhenNoNumberIsLeft) {
    addCard({{QStringLiteral("ID"), 2147483647}, {QStringLiteral("Name"), QStringLiteral("旧")}});
    open();
    field("edtName")->setText(QStringLiteral("新"));
    button("RzBitBtn1")->click();
    EXPECT_EQ(test::oneBoxShown().caption, appTitle());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(cardNumbers(), QList<int>{2147483647});
}

// Adds classes with IDs 1, 2 and 3 before opening, and waits until the picker has been filled.
class AddCardClasses : public AddCardTest {
protected:
    void SetUp() override {
        addClass(1, 0, QStringLiteral("公司"));
        addClass(2, 1, QStringLiteral("客户"));
        addClass(3, 0, QStringLiteral("朋友"));
        open(true);
    }
};

TEST_F(AddCardClasses, ThePickerShowsTheClassTreeAndAPickFillsTheClassField) {
    // All classes hang below a single root node.
    EXPECT_EQ(picker()->topLevelItemCount(), 1);
    EXPECT_EQ(picker()->topLevelItem(0)->text(0), kRoot);

    dropDownPicker();
    EXPECT_TRUE(picker()->isVisible());
    dropDownPicker(); // a second press still leaves it open
    EXPECT_TRUE(picker()->isVisible());
    // Dropping the picker down also hands it the focus.
    EXPECT_EQ(dialog->focusWidget(), picker());

    // A double-click on a node: the first press selects it.
    ClassPicker* tree = picker();
    QTreeWidgetItem* node = classNode(QStringLiteral("客户"));
    const QPoint centre = tree->visualItemRect(node).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(field("edtClass")->text(), QStringLiteral("客户"));
    // ClassID takes the ID given to that class in SetUp, and the double-click on a node also hides
    // the picker.
    EXPECT_EQ(dialog->ClassID, 2);
    EXPECT_FALSE(picker()->isVisible());
}

// Save-and-continue clears the class field and resets ClassID to 0, so the second card is filed
// under the root while the first keeps class 2.
TEST_F(AddCardClasses, SaveAndContinueStartsTheNextCardWithNoClass) {
    field("edtName")->setText(QStringLiteral("张三"));
    pickClass(QStringLiteral("客户"));
    button("RzBitBtn2")->click();
    EXPECT_TRUE(field("edtClass")->text().isEmpty());
    EXPECT_EQ(dialog->ClassID, 0);

    field("edtName")->setText(QStringLiteral("李四"));
    button("RzBitBtn2")->click();
    EXPECT_EQ(card(1).value(QStringLiteral("Class")), QVariant(2));
    EXPECT_EQ(card(1).value(QStringLiteral("ClassName")).toString(), QStringLiteral("客户"));
    EXPECT_EQ(card(2).value(QStringLiteral("Class")), QVariant(0));
    EXPECT_EQ(card(2).value(QStringLiteral("ClassName")).toString(), kRoot);
}

// Picking the root after another class puts ClassID back to 0 and shows the root's text, unlike
// the empty field of a new dialog.
TEST_F(AddCardClasses, PickingTheRootFilesTheCardUnderNoClass) {
    pickClass(QStringLiteral("朋友"));
    EXPECT_EQ(dialog->ClassID, 3);
    pickClass(kRoot);
    EXPECT_EQ(dialog->ClassID, 0);
    EXPECT_EQ(field("edtClass")->text(), kRoot);
    field("edtName")->setText(QStringLiteral("张三"));
    button("RzBitBtn1")->click();
    EXPECT_EQ(card(1).value(QStringLiteral("Class")), QVariant(0));
    EXPECT_EQ(card(1).value(QStringLiteral("ClassName")).toString(), kRoot);
}

// With no current or selected node, the double-click lands on blank space 5 pixels inside the
// viewport's bottom-left corner and must change nothing.
TEST_F(AddCardClasses, ADoubleClickWithNoNodeSelectedLeavesThePickerOpenAndChangesNothing) {
    dropDownPicker();
    ClassPicker* tree = picker();
    tree->clearSelection();
    tree->setCurrentItem(nullptr);
    // On the blank space below the classes.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {},
                       tree->viewport()->rect().bottomLeft() + QPoint(5, -5));
    EXPECT_TRUE(picker()->isVisible());
    EXPECT_TRUE(field("edtClass")->text().isEmpty());
    EXPECT_EQ(dialog->ClassID, 0);
}

// sendEvent delivers each focus-out at once: losing focus because the window was deactivated keeps
// the picker, while a Tab move closes it.
TEST_F(AddCardClasses, ThePickerClosesWhenTheFocusMovesOnButNotWhenTheWindowLosesIt) {
    dropDownPicker();
    QFocusEvent windowLost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(picker(), &windowLost);
    EXPECT_TRUE(picker()->isVisible());
    QFocusEvent movedOn(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(picker(), &movedOn);
    EXPECT_FALSE(picker()->isVisible());
}

// A second try, with the defaults the first one wrote, meets the same store error, not a complaint
// about the "无" in the e-mail field.
TEST_F(AddCardTest, AFailedStoreIsShownAndKeepsTheEntriesAndTheDialog) {
    // The trigger aborts every insert into NameCard with this message, so each save gets past the
    // checks and fails at the store.
    dm.conn.exec(QStringLiteral("create trigger NoRoom before insert on NameCard "
                                "begin select raise(abort, 'database or disk is full'); end"));
    open();
    field("edtName")->setText(QStringLiteral("张三"));
    button("RzBitBtn2")->click();
    // Both saves fail, so neither the continue step nor the exit step follows: the entries stay
    // and the dialog stays open.
    button("RzBitBtn1")->click();

    ASSERT_EQ(MessageBoxes::shown().size(), 2);
    for (const ShownMessage& box : MessageBoxes::shown()) {
        // The database's message is shown with a full stop added.
        EXPECT_EQ(box.text, QStringLiteral("database or disk is full."));
        EXPECT_EQ(box.caption, appTitle());
        EXPECT_EQ(box.icon, QMessageBox::Critical);
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(field("edtName")->text(), QStringLiteral("张三"));
    EXPECT_EQ(field("edtPost")->text(), kNone);
    EXPECT_EQ(field("edtClass")->text(), kRoot);
    EXPECT_TRUE(cardNumbers().isEmpty());
}

// Closing rejects the dialog and releases ClassTree even though a name was typed; nothing is
// stored.
TEST_F(AddCardTest, CloseLeavesWithoutStoringAndReleasesTheClassTree) {
    open();
    field("edtName")->setText(QStringLiteral("张三"));
    button("RzBtnClose")->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->ClassTree);
    EXPECT_TRUE(cardNumbers().isEmpty());
}

// Set ZANVORO_SNAPSHOTS to a folder to look at the dialog as drawn.
TEST_F(AddCardClasses, DrawsTheDialogWithThePickerOpen) {
    field("edtName")->setText(QStringLiteral("张三"));
    memo()->setPlainText(QStringLiteral("备注"));
    const QPixmap closed = dialog->grab();
    dropDownPicker();
    const QPixmap dropped = dialog->grab();
    // deviceIndependentSize() divides out the pixel ratio, so the check also holds on high-DPI
    // screens.
    EXPECT_EQ(closed.deviceIndependentSize().toSize(), QSize(550, 331));
    if (const QString folder = qEnvironmentVariable("ZANVORO_SNAPSHOTS"); !folder.isEmpty()) {
        closed.save(folder + QStringLiteral("/addcard.png"));
        dropped.save(folder + QStringLiteral("/addcard_picker.png"));
    }
}

TEST_F(AddCardTest, StoringReadsTheHighestNumberWithoutWalkingEveryCard) {
    // Fills NameCard with IDs 1 to 100000 through a recursive counter.
    dm.conn.exec(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000)"
                       " insert into NameCard (ID, Name) select i, 'n' from n"));
    // Qt's SQLite driver hands out its connection as a QVariant holding a sqlite3 pointer, and
    // data() points at that pointer.
    sqlite3* db = *static_cast<sqlite3**>(dm.conn.database().driver()->handle().data());
    int ticks = 0; // one per 1,000 steps of the engine; listing every card's key takes over 100
    // SQLite calls the handler every 1000 virtual-machine steps; the lambda counts the call and
    // returns 0, so the statement is never interrupted.
    sqlite3_progress_handler(
        db, 1000, [](void* counter) { return ++*static_cast<int*>(counter), 0; }, &ticks);
    open();
    field("edtName")->setText(QStringLiteral("孙七"));
    button("RzBitBtn1")->click();
    // Removed before the checks so that the reads below are not counted and the handler does not
    // outlive ticks.
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    // Fewer than 10 ticks means under 10,000 steps, far below a walk over 100000 keys; the new
    // card still gets 100001.
    EXPECT_LT(ticks, 10);
    EXPECT_EQ(card(100001).value(QStringLiteral("Name")).toString(), QStringLiteral("孙七"));
}
