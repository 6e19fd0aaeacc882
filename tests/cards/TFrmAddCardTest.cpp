#include "TFrmAddCard.h"
#include "AppInfo.h"
#include "CardsFixture.h"
#include "ClassPicker.h"
#include "MessageBoxes.h"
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

namespace {

const QString kRoot = QStringLiteral("所有名片");
const QString kNone = QStringLiteral("无");

class AddCardTest : public CardsFixture {
protected:
    // Opens the dialog and, when asked, waits until its class picker shows the classes.
    void open(bool waitForClasses = false) {
        dialog = std::make_unique<TFrmAddCard>(dm, nullptr);
        QSignalSpy filled(TreeFillNotifier::of(dialog->tvDept), &TreeFillNotifier::treeFilled);
        dialog->show();
        if (waitForClasses) {
            ASSERT_TRUE(filled.wait(20000));
        }
    }

    QList<QLineEdit*> textFields() const {
        return {dialog->edtName,    dialog->edtPost, dialog->edtCompany, dialog->edtTel,
                dialog->edtMobile,  dialog->edtFax,  dialog->edtEmail,   dialog->edtHttp,
                dialog->edtAddress, dialog->edtZip,  dialog->edtClass};
    }

    QTreeWidgetItem* classNode(const QString& text) const {
        for (QTreeWidgetItemIterator it(dialog->tvDept); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }

    void pickClass(const QString& text) {
        dialog->btn1Click();
        QTreeWidgetItem* node = classNode(text);
        ASSERT_NE(node, nullptr) << text.toStdString();
        dialog->tvDept->setCurrentItem(node);
        dialog->tvDeptDblClick();
    }

    std::unique_ptr<TFrmAddCard> dialog;
};

// The widgets the Tab key visits, from the name field on.
QList<QWidget*> keyboardOrder(QWidget* window, QWidget* first) {
    QList<QWidget*> order;
    QWidget* widget = first;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(window))
            order.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return order;
}

} // namespace

TEST_F(AddCardTest, OpensEmptyWithTheClassFieldGreyedAndThePickerHidden) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("新增名片"));
    EXPECT_EQ(dialog->size(), QSize(550, 331));
    for (const QLineEdit* field : textFields())
        EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(dialog->mmo1->toPlainText().isEmpty());
    EXPECT_FALSE(dialog->edtClass->isEnabled());
    EXPECT_EQ(dialog->ClassID, 0);
    EXPECT_FALSE(dialog->tvDept->isVisible());
    EXPECT_EQ(dialog->RzBitBtn2->text(), QStringLiteral("保存继续"));
    EXPECT_EQ(dialog->RzBitBtn1->text(), QStringLiteral("保存退出"));
    EXPECT_EQ(dialog->RzBtnAll->text(), QStringLiteral("重  填"));
    EXPECT_EQ(dialog->RzBtnClose->text(), QStringLiteral("关  闭"));
}

TEST_F(AddCardTest, TheKeyboardVisitsTheFieldsThenTheButtonsButNotThePicker) {
    open();
    const QList<QWidget*> expected = {
        dialog->edtName,   dialog->edtPost,   dialog->edtCompany, dialog->edtZip,   dialog->edtTel,
        dialog->edtMobile, dialog->edtFax,    dialog->edtEmail,   dialog->edtHttp,  dialog->edtAddress,
        dialog->mmo1,      dialog->RzBitBtn2, dialog->RzBitBtn1,  dialog->RzBtnAll, dialog->RzBtnClose};
    EXPECT_EQ(keyboardOrder(dialog.get(), dialog->edtName), expected);
    dialog->btn1Click();
    EXPECT_EQ(keyboardOrder(dialog.get(), dialog->edtName), expected);
}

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
    dialog->edtName->setText(QString::fromUtf8(c.name));
    dialog->edtEmail->setText(QString::fromUtf8(c.email));
    dialog->RzBtnClose->setFocus();
    dialog->RzBitBtn2->click();

    if (!c.message) {
        EXPECT_TRUE(MessageBoxes::shown().isEmpty());
        EXPECT_EQ(cardNumbers(), QList<int>{1});
        const QVariantMap stored = card(1);
        EXPECT_EQ(stored.value(QStringLiteral("Name")).toString(), QString::fromUtf8(c.name));
        const QString email = QString::fromUtf8(c.email);
        EXPECT_EQ(stored.value(QStringLiteral("Email")).toString(), email.isEmpty() ? kNone : email);
        return;
    }
    ASSERT_EQ(MessageBoxes::shown().size(), 1);
    const ShownMessage& box = MessageBoxes::shown().first();
    EXPECT_EQ(box.text, QString::fromUtf8(c.message));
    EXPECT_EQ(box.caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(dialog->focusWidget(), c.focusOnName ? dialog->edtName : dialog->edtEmail);
    EXPECT_TRUE(cardNumbers().isEmpty());
    // Everything stays as typed: no default was written.
    EXPECT_EQ(dialog->edtName->text(), QString::fromUtf8(c.name));
    EXPECT_EQ(dialog->edtEmail->text(), QString::fromUtf8(c.email));
    EXPECT_TRUE(dialog->edtPost->text().isEmpty());
    EXPECT_TRUE(dialog->edtClass->text().isEmpty());
    EXPECT_TRUE(dialog->mmo1->toPlainText().isEmpty());
}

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

TEST_F(AddCardTest, ANameAloneIsStoredWithTheDefaultsWhichTheFieldsThenShow) {
    open();
    dialog->edtName->setText(QStringLiteral("张三"));
    dialog->RzBitBtn1->click();

    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    for (QLineEdit* field :
         {dialog->edtPost, dialog->edtCompany, dialog->edtZip, dialog->edtTel, dialog->edtMobile,
          dialog->edtFax, dialog->edtEmail, dialog->edtHttp, dialog->edtAddress})
        EXPECT_EQ(field->text(), kNone);
    EXPECT_EQ(dialog->mmo1->toPlainText(), kNone);
    EXPECT_EQ(dialog->edtClass->text(), kRoot);

    const QVariantMap stored = card(1);
    EXPECT_EQ(stored.value(QStringLiteral("Name")).toString(), QStringLiteral("张三"));
    for (const char* column :
         {"Company", "Post", "Telephone", "Address", "Zip", "Email", "Http", "Fax", "Mobile", "CardMemo"})
        EXPECT_EQ(stored.value(QString::fromUtf8(column)).toString(), kNone) << column;
    EXPECT_EQ(stored.value(QStringLiteral("Class")), QVariant(0));
    EXPECT_EQ(stored.value(QStringLiteral("ClassName")).toString(), kRoot);
}

TEST_F(AddCardTest, SaveAndContinueStoresEveryFieldAsTypedAndStartsAgainEmpty) {
    open();
    const QList<std::pair<QLineEdit*, QString>> typed = {
        {dialog->edtName, QStringLiteral("O'Brien")},       {dialog->edtPost, QStringLiteral("经理")},
        {dialog->edtCompany, QStringLiteral("\"大\"公司")}, {dialog->edtTel, QStringLiteral("010-1")},
        {dialog->edtMobile, QStringLiteral("139")},         {dialog->edtFax, QStringLiteral("010-2")},
        {dialog->edtEmail, QStringLiteral("o@b.cn")},       {dialog->edtHttp, QStringLiteral("http://b.cn")},
        {dialog->edtAddress, QStringLiteral("北京 ")},      {dialog->edtZip, QStringLiteral("100000")}};
    for (const auto& [field, text] : typed)
        field->setText(text);
    dialog->mmo1->setPlainText(QStringLiteral("第一行\n第二行"));
    dialog->RzBitBtn2->click();

    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    for (const QLineEdit* field : textFields())
        EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(dialog->mmo1->toPlainText().isEmpty());

    const QVariantMap stored = card(1);
    const QStringList columns = {"Name", "Post",  "Company", "Telephone", "Mobile",
                                 "Fax",  "Email", "Http",    "Address",   "Zip"};
    for (int i = 0; i < typed.size(); ++i)
        EXPECT_EQ(stored.value(columns.at(i)).toString(), typed.at(i).second) << columns.at(i).toStdString();
    EXPECT_EQ(stored.value(QStringLiteral("CardMemo")).toString(), QStringLiteral("第一行\r\n第二行"));

    dialog->edtName->setText(QStringLiteral("李四"));
    dialog->RzBitBtn2->click();
    EXPECT_EQ(cardNumbers(), (QList<int>{1, 2}));
}

struct NumberCase {
    QList<int> existing;
    int next;
};

class CardNumber : public AddCardTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(CardNumber, IsOneMoreThanTheHighestInUse) {
    for (int id : GetParam().existing)
        addCard({{QStringLiteral("ID"), id}, {QStringLiteral("Name"), QStringLiteral("旧")}});
    open();
    dialog->edtName->setText(QStringLiteral("新"));
    dialog->RzBitBtn1->click();
    EXPECT_EQ(card(GetParam().next).value(QStringLiteral("Name")).toString(), QStringLiteral("新"));
    EXPECT_EQ(cardNumbers().size(), GetParam().existing.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, CardNumber,
                         ::testing::Values(NumberCase{{}, 1}, NumberCase{{1}, 2}, NumberCase{{1, 2, 7}, 8}));

TEST_F(AddCardTest, NoCardIsStoredWhenNoNumberIsLeft) {
    addCard({{QStringLiteral("ID"), 2147483647}, {QStringLiteral("Name"), QStringLiteral("旧")}});
    open();
    dialog->edtName->setText(QStringLiteral("新"));
    dialog->RzBitBtn1->click();
    ASSERT_EQ(MessageBoxes::shown().size(), 1);
    EXPECT_EQ(MessageBoxes::shown().first().caption, appTitle());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(cardNumbers(), QList<int>{2147483647});
}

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
    EXPECT_EQ(dialog->tvDept->topLevelItemCount(), 1);
    EXPECT_EQ(dialog->tvDept->topLevelItem(0)->text(0), kRoot);

    dialog->btn1Click();
    EXPECT_TRUE(dialog->tvDept->isVisible());
    dialog->btn1Click(); // a second press still leaves it open
    EXPECT_TRUE(dialog->tvDept->isVisible());
    EXPECT_EQ(dialog->focusWidget(), dialog->tvDept);

    // A double-click on a node: the first press selects it.
    QTreeWidgetItem* node = classNode(QStringLiteral("客户"));
    const QPoint centre = dialog->tvDept->visualItemRect(node).center();
    QTest::mouseClick(dialog->tvDept->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(dialog->tvDept->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(dialog->edtClass->text(), QStringLiteral("客户"));
    EXPECT_EQ(dialog->ClassID, 2);
    EXPECT_FALSE(dialog->tvDept->isVisible());
}

TEST_F(AddCardClasses, SaveAndContinueStartsTheNextCardWithNoClass) {
    dialog->edtName->setText(QStringLiteral("张三"));
    pickClass(QStringLiteral("客户"));
    dialog->RzBitBtn2->click();
    EXPECT_TRUE(dialog->edtClass->text().isEmpty());
    EXPECT_EQ(dialog->ClassID, 0);

    dialog->edtName->setText(QStringLiteral("李四"));
    dialog->RzBitBtn2->click();
    EXPECT_EQ(card(1).value(QStringLiteral("Class")), QVariant(2));
    EXPECT_EQ(card(1).value(QStringLiteral("ClassName")).toString(), QStringLiteral("客户"));
    EXPECT_EQ(card(2).value(QStringLiteral("Class")), QVariant(0));
    EXPECT_EQ(card(2).value(QStringLiteral("ClassName")).toString(), kRoot);
}

TEST_F(AddCardClasses, PickingTheRootFilesTheCardUnderNoClass) {
    pickClass(QStringLiteral("朋友"));
    EXPECT_EQ(dialog->ClassID, 3);
    pickClass(kRoot);
    EXPECT_EQ(dialog->ClassID, 0);
    EXPECT_EQ(dialog->edtClass->text(), kRoot);
    dialog->edtName->setText(QStringLiteral("张三"));
    dialog->RzBitBtn1->click();
    EXPECT_EQ(card(1).value(QStringLiteral("Class")), QVariant(0));
    EXPECT_EQ(card(1).value(QStringLiteral("ClassName")).toString(), kRoot);
}

TEST_F(AddCardClasses, ADoubleClickWithNoNodeSelectedLeavesThePickerOpenAndChangesNothing) {
    dialog->btn1Click();
    dialog->tvDept->clearSelection();
    dialog->tvDept->setCurrentItem(nullptr);
    dialog->tvDeptDblClick();
    EXPECT_TRUE(dialog->tvDept->isVisible());
    EXPECT_TRUE(dialog->edtClass->text().isEmpty());
    EXPECT_EQ(dialog->ClassID, 0);
}

TEST_F(AddCardClasses, ThePickerClosesWhenTheFocusMovesOnButNotWhenTheWindowLosesIt) {
    dialog->btn1Click();
    QFocusEvent windowLost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(dialog->tvDept, &windowLost);
    EXPECT_TRUE(dialog->tvDept->isVisible());
    QFocusEvent movedOn(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(dialog->tvDept, &movedOn);
    EXPECT_FALSE(dialog->tvDept->isVisible());
}

// A second try, with the defaults the first one wrote, meets the same store error, not a complaint
// about the "无" in the e-mail field.
TEST_F(AddCardTest, AFailedStoreIsShownAndKeepsTheEntriesAndTheDialog) {
    dm.conn.exec(QStringLiteral("create trigger NoRoom before insert on NameCard "
                                "begin select raise(abort, 'database or disk is full'); end"));
    open();
    dialog->edtName->setText(QStringLiteral("张三"));
    dialog->RzBitBtn2->click();
    dialog->RzBitBtn1->click();

    ASSERT_EQ(MessageBoxes::shown().size(), 2);
    for (const ShownMessage& box : MessageBoxes::shown()) {
        EXPECT_EQ(box.text, QStringLiteral("database or disk is full."));
        EXPECT_EQ(box.caption, appTitle());
        EXPECT_EQ(box.icon, QMessageBox::Critical);
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->edtName->text(), QStringLiteral("张三"));
    EXPECT_EQ(dialog->edtPost->text(), kNone);
    EXPECT_EQ(dialog->edtClass->text(), kRoot);
    EXPECT_TRUE(cardNumbers().isEmpty());
}

TEST_F(AddCardTest, CloseLeavesWithoutStoringAndReleasesTheClassTree) {
    open();
    dialog->edtName->setText(QStringLiteral("张三"));
    dialog->RzBtnClose->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->ClassTree);
    EXPECT_TRUE(cardNumbers().isEmpty());
}

// Set ZANVORO_SNAPSHOTS to a folder to look at the dialog as drawn.
TEST_F(AddCardClasses, DrawsTheDialogWithThePickerOpen) {
    dialog->edtName->setText(QStringLiteral("张三"));
    dialog->mmo1->setPlainText(QStringLiteral("备注"));
    const QPixmap closed = dialog->grab();
    dialog->btn1Click();
    const QPixmap picker = dialog->grab();
    EXPECT_EQ(closed.deviceIndependentSize().toSize(), QSize(550, 331));
    if (const QString folder = qEnvironmentVariable("ZANVORO_SNAPSHOTS"); !folder.isEmpty()) {
        closed.save(folder + QStringLiteral("/addcard.png"));
        picker.save(folder + QStringLiteral("/addcard_picker.png"));
    }
}

TEST_F(AddCardTest, StoringReadsTheHighestNumberWithoutWalkingEveryCard) {
    dm.conn.exec(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000)"
                       " insert into NameCard (ID, Name) select i, 'n' from n"));
    sqlite3* db = *static_cast<sqlite3**>(dm.conn.database().driver()->handle().data());
    int ticks = 0; // one per 1,000 steps of the engine; listing every card's key takes over 100
    sqlite3_progress_handler(
        db, 1000, [](void* counter) { return ++*static_cast<int*>(counter), 0; }, &ticks);
    open();
    dialog->edtName->setText(QStringLiteral("孙七"));
    dialog->RzBitBtn1->click();
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    EXPECT_LT(ticks, 10);
    EXPECT_EQ(card(100001).value(QStringLiteral("Name")).toString(), QStringLiteral("孙七"));
}
