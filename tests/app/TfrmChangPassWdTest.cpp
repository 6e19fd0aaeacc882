/*
 * Tests the change-password dialog against a real TDM database in a temporary folder, with
 * "secret" stored before each test. confirm fills the three edits, moves focus to 关闭 and clicks
 * 确定. The tests then read the single message box MessageBoxes recorded, the dialog's focus and
 * visibility, and Passwordchk read straight from UserName. Refusals are parameterised, so each row
 * states the message, caption, icon and focused edit that the first failing check gives.
 */
#include "TfrmChangPassWd.h"
#include "AppInfo.h"
#include "Controls.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "TDM.h"
#include "TempDir.h"
#include "TfrmLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanvoro;
using zanvoro::test::control;
using zanvoro::test::TempDir;

namespace {

class ChangePassword : public ::testing::Test {
protected:
    // The password is stored before the dialog is built, and recorded boxes are cleared last, so
    // only boxes raised by the test itself are counted.
    void SetUp() override {
        dm.DataModuleCreate();
        storePassword(QStringLiteral("secret"));
        dialog = std::make_unique<TfrmChangPassWd>(dm, nullptr);
        dialog->show();
        MessageBoxes::clearShown();
    }

    // Updates every UserName row; a null QVariant writes SQL NULL, which the tests use as an
    // unreadable password.
    void storePassword(const QVariant& password) {
        dm.conn.exec(QStringLiteral("update UserName set Passwordchk = :p"),
                     {{QStringLiteral("p"), password}});
    }
    // Reads the first row; when the table is empty the EXPECT fails and query.value returns an
    // invalid QVariant.
    QVariant storedPassword() {
        QSqlQuery query(dm.conn.database());
        EXPECT_TRUE(query.exec(QStringLiteral("select Passwordchk from UserName")) && query.next());
        return query.value(0);
    }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(dialog.get(), name); }
    QPushButton* button(const char* name) const { return control<QPushButton>(dialog.get(), name); }
    // The order matters: Refusal::focusedEdit is 1-based into this list.
    QList<QLineEdit*> edits() const { return {edit("Edit1"), edit("Edit2"), edit("Edit3")}; }

    void confirm(const char* oldPassword, const char* newPassword, const char* again) {
        edit("Edit1")->setText(QString::fromUtf8(oldPassword));
        edit("Edit2")->setText(QString::fromUtf8(newPassword));
        edit("Edit3")->setText(QString::fromUtf8(again));
        // Focus is moved away first, so the focus checked afterwards can only have been set by the
        // dialog.
        button("RzBtnExit")->setFocus();
        button("RzBtnAll")->click();
    }

    TempDir dir;
    TDM dm{dir.path()};
    std::unique_ptr<TfrmChangPassWd> dialog;
};

// One refused confirmation: the three entries, the expected text, whether it is the
// wrong-old-password error (错误, critical icon) rather than a hint (提示, information icon), and the
// 1-based edit that must get focus.
struct Refusal {
    const char* oldPassword;
    const char* newPassword;
    const char* again;
    const char* text;
    bool wrongOld;
    int focusedEdit;
};

class RefusedChange : public ChangePassword, public ::testing::WithParamInterface<Refusal> {};

// Besides showing its message, a refusal keeps the stored password and the open dialog, and leaves
// the new-password edit as typed.
TEST_P(RefusedChange, ShowsTheFirstFailingCheckOnly) {
    const Refusal& c = GetParam();
    confirm(c.oldPassword, c.newPassword, c.again);
    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.text, QString::fromUtf8(c.text));
    EXPECT_EQ(box.caption, c.wrongOld ? QStringLiteral("错误") : QStringLiteral("提示"));
    EXPECT_EQ(box.icon, c.wrongOld ? QMessageBox::Critical : QMessageBox::Information);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(dialog->focusWidget(), edits().at(c.focusedEdit - 1));
    EXPECT_EQ(storedPassword().toString(), QStringLiteral("secret"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(edit("Edit2")->text(), QString::fromUtf8(c.newPassword));
}

// The rows pin the order of checks: empty old password, empty new password, empty confirmation,
// then new and confirmation compared exactly ("new " and "New" both fail), and only last the old
// password against the stored one. The final row has a wrong old password and differing entries,
// yet gets the mismatch message.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedChange,
    ::testing::Values(Refusal{"", "", "", "请输入旧密码！", false, 1},
                      Refusal{"", "new", "new", "请输入旧密码！", false, 1},
                      Refusal{"secret", "", "", "新密码不能为空！", false, 2},
                      Refusal{"secret", "new", "", "请输入新密码的确认密码！", false, 3},
                      Refusal{"secret", "new", "new ", "您两次输入的新密码不同！", false, 2},
                      Refusal{"secret", "new", "New", "您两次输入的新密码不同！", false, 2},
                      Refusal{"Secret", "new", "new", "您输入的旧密码不正确！", true, 1},
                      Refusal{"secret ", "new", "new", "您输入的旧密码不正确！", true, 1},
                      Refusal{"wrong", "new", "differs", "您两次输入的新密码不同！", false, 2}));

// Spaces and Chinese characters are stored untrimmed, and three spaces pass the empty check. Each
// change uses the previous new password as the old one, and the dialog stays open after success.
TEST_F(ChangePassword, ARightOldPasswordStoresTheNewOneAsTyped) {
    const struct {
        const char* oldPassword;
        const char* newPassword;
    } changes[] = {{"secret", " 新 Pass "}, {" 新 Pass ", " 新 Pass "}, {" 新 Pass ", "   "}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.newPassword);
        MessageBoxes::clearShown();
        confirm(change.oldPassword, change.newPassword, change.newPassword);
        const ShownMessage& box = test::oneBoxShown();
        EXPECT_EQ(box.text, QStringLiteral("密码修改成功！"));
        EXPECT_EQ(box.caption, QStringLiteral("提示"));
        EXPECT_EQ(box.icon, QMessageBox::Information);
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(storedPassword().toString(), QString::fromUtf8(change.newPassword));
        EXPECT_TRUE(dialog->isVisible());
    }
}

// Each attempt builds a new login dialog on the same connection; "neu 1" differs only in case and
// is refused, so the login compares the new password exactly.
TEST_F(ChangePassword, TheNextLoginNeedsTheNewPasswordExactly) {
    confirm("secret", "Neu 1", "Neu 1");
    for (const auto& [entry, accepted] :
         {std::pair{"secret", false}, std::pair{"neu 1", false}, std::pair{"Neu 1", true}}) {
        TfrmLogin login(dm.conn, {});
        login.show();
        control<QLineEdit>(&login, "edtPwd")->setText(QString::fromUtf8(entry));
        control<QPushButton>(&login, "RzBtnOk")->click();
        EXPECT_EQ(login.result() == QDialog::Accepted, accepted) << entry;
    }
}

// With a NULL password, or with no UserName row at all, confirming reaches the error display
// captioned with the application title and writes nothing: the value stays NULL and no row is
// inserted.
TEST_F(ChangePassword, AnUnreadablePasswordReachesTheGeneralErrorDisplay) {
    storePassword(QVariant());
    confirm("secret", "new", "new");
    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.caption, appTitle());
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_TRUE(storedPassword().isNull());
    EXPECT_TRUE(dialog->isVisible());

    dm.conn.exec(QStringLiteral("delete from UserName"));
    MessageBoxes::clearShown();
    confirm("secret", "new", "new");
    EXPECT_EQ(test::oneBoxShown().caption, appTitle());
    QSqlQuery rows(dm.conn.database());
    ASSERT_TRUE(rows.exec(QStringLiteral("select count(*) from UserName")) && rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 0);
}

// Closing rejects the dialog with no message and no change, and showing it again clears all three
// edits.
TEST_F(ChangePassword, EachShowingStartsWithEmptyEditsAndCloseChangesNothing) {
    edit("Edit1")->setText(QStringLiteral("a"));
    edit("Edit2")->setText(QStringLiteral("b"));
    edit("Edit3")->setText(QStringLiteral("c"));
    button("RzBtnExit")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    EXPECT_EQ(storedPassword().toString(), QStringLiteral("secret"));

    dialog->show();
    for (const QLineEdit* box : edits())
        EXPECT_TRUE(box->text().isEmpty());
}

// A fixed 264×169 size (minimum equals maximum) with no maximise button; tabbing from Edit1 five
// times visits the three edits, then 关闭 before 确定, and wraps back to Edit1.
TEST_F(ChangePassword, LayoutAndKeyboardOrder) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("修改密码"));
    EXPECT_EQ(dialog->size(), QSize(264, 169));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "旧密码："}, {"Label2", "新密码："}, {"Label3", "密码确认："}};
    for (const auto& [label, caption] : labels)
        EXPECT_EQ(control<QLabel>(dialog.get(), label)->text(), QString::fromUtf8(caption));
    for (const QLineEdit* box : edits()) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), '*');
    }
    EXPECT_EQ(button("RzBtnAll")->text(), QStringLiteral("确  定"));
    EXPECT_EQ(button("RzBtnExit")->text(), QStringLiteral("关  闭"));
    EXPECT_FALSE(button("RzBtnAll")->icon().isNull());
    EXPECT_FALSE(button("RzBtnExit")->icon().isNull());
    EXPECT_LT(edit("Edit1")->y(), edit("Edit2")->y());
    EXPECT_LT(edit("Edit2")->y(), edit("Edit3")->y());
    EXPECT_LT(edit("Edit3")->y(), button("RzBtnAll")->y());

    edit("Edit1")->setFocus();
    QList<QWidget*> order{dialog->focusWidget()};
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        order.append(dialog->focusWidget());
    }
    EXPECT_EQ(order, (QList<QWidget*>{edit("Edit1"), edit("Edit2"), edit("Edit3"), button("RzBtnExit"),
                                      button("RzBtnAll"), edit("Edit1")}));
}

// Return in the confirmation edit acts as 确定, and the dialog stays open after the change succeeds.
TEST_F(ChangePassword, EnterInAnEditConfirms) {
    edit("Edit1")->setText(QStringLiteral("secret"));
    edit("Edit2")->setText(QStringLiteral("new"));
    edit("Edit3")->setText(QStringLiteral("new"));
    QTest::keyClick(edit("Edit3"), Qt::Key_Return);
    EXPECT_EQ(storedPassword().toString(), QStringLiteral("new"));
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace

// The empty-old-password check applies only while a non-empty password is stored: with "" stored,
// an empty old entry passes it and the new-password check refuses instead.
TEST_F(ChangePassword, ANewDatabasesEmptyPasswordIsChangedWithAnEmptyOldPassword) {
    storePassword(QString(""));
    confirm("", "", "");
    const ShownMessage& box = test::oneBoxShown(); // the other checks still come in their order
    EXPECT_EQ(box.text, QStringLiteral("新密码不能为空！"));

    MessageBoxes::clearShown();
    confirm("", "first", "first");
    EXPECT_EQ(test::oneBoxShown().text, QStringLiteral("密码修改成功！"));
    EXPECT_EQ(storedPassword().toString(), QStringLiteral("first"));

    MessageBoxes::clearShown();
    confirm("", "second", "second"); // once set, the old password is asked for again
    EXPECT_EQ(test::oneBoxShown().text, QStringLiteral("请输入旧密码！"));
}

// keyClicks types the space too, and it is masked like the letters: four characters give four
// stars.
TEST_F(ChangePassword, EveryEditShowsAStarForEachCharacterTyped) {
    for (QLineEdit* box : edits()) {
        QTest::keyClicks(box, QStringLiteral("ab c"));
        EXPECT_EQ(box->displayText(), QStringLiteral("****"));
    }
}
