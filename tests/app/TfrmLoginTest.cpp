/*
 * Tests the login dialog against a temporary TDM database, where pressing 确定 checks the edtPwd
 * text against Passwordchk in UserName. A match accepts the dialog and calls the first-run hook
 * given to the constructor once. A refusal or error keeps the dialog open, shows one message and
 * skips the hook. tryLogin counts hook calls in firstRunChecks, so tests can tell whether login
 * got past the password check.
 */
#include "TfrmLogin.h"
#include "AppError.h"
#include "AppInfo.h"
#include "Controls.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "SqlDataset.h"
#include "TDM.h"
#include "TempDir.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanvoro;
using zanvoro::test::control;
using zanvoro::test::TempDir;

namespace {

QLineEdit* passwordBox(const TfrmLogin& login) {
    return control<QLineEdit>(&login, "edtPwd");
}
QPushButton* button(const TfrmLogin& login, const char* name) {
    return control<QPushButton>(&login, name);
}

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        dm.DataModuleCreate();
        MessageBoxes::clearShown();
    }

    void storePassword(const QVariant& password) {
        dm.conn.exec(QStringLiteral("update UserName set Passwordchk = :p"),
                     {{QStringLiteral("p"), password}});
    }

    // Shows a login dialog, types the entry and presses "确定"; the hook counts first-run checks.
    std::unique_ptr<TfrmLogin> tryLogin(const QString& entry) {
        // Returned as a unique_ptr so the caller can still read the result, the entry and the
        // focus after the click.
        auto login =
            std::make_unique<TfrmLogin>(dm.conn, [this](SqlDataset&, QWidget*) { ++firstRunChecks; });
        login->show();
        passwordBox(*login)->setText(entry);
        button(*login, "RzBtnOk")->click();
        return login;
    }

    TempDir dir;
    TDM dm{dir.path()};
    int firstRunChecks = 0;
};

struct PasswordCase {
    const char* stored;
    const char* entry;
    bool accepted;
};

class PasswordCheck : public LoginTest, public ::testing::WithParamInterface<PasswordCase> {};

} // namespace

// On refusal the entry is kept and focus returns to the password box for another try.
TEST_P(PasswordCheck, ComparesTheEntryExactly) {
    storePassword(QString::fromUtf8(GetParam().stored));
    const auto login = tryLogin(QString::fromUtf8(GetParam().entry));
    if (GetParam().accepted) {
        EXPECT_EQ(login->result(), QDialog::Accepted);
        EXPECT_TRUE(MessageBoxes::shown().isEmpty());
        EXPECT_EQ(firstRunChecks, 1);
        return;
    }
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(firstRunChecks, 0);
    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.text, QStringLiteral("您输入的密码不正确，请重新输入！"));
    EXPECT_EQ(box.caption, QStringLiteral("错误"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(passwordBox(*login)->text(), QString::fromUtf8(GetParam().entry));
    EXPECT_EQ(login->focusWidget(), passwordBox(*login));
}

// Matching is exact: a case change, a leading or trailing space, or an empty entry against a
// non-empty password fails, and one space fails against two. An empty stored password accepts the
// empty entry.
INSTANTIATE_TEST_SUITE_P(
    Entries, PasswordCheck,
    ::testing::Values(PasswordCase{"secret", "secret", true}, PasswordCase{"密码 1", "密码 1", true},
                      PasswordCase{"", "", true}, PasswordCase{"", "a", false},
                      PasswordCase{"secret", "Secret", false}, PasswordCase{"secret", " secret", false},
                      PasswordCase{"secret", "secret ", false}, PasswordCase{"secret", "", false},
                      PasswordCase{"  ", " ", false}));

// NULL is not read as empty: even the empty entry is refused, through a box captioned with the
// application title instead of the 错误 password message.
TEST_F(LoginTest, ANullPasswordRejectsEveryEntryThroughTheGeneralErrorDisplay) {
    storePassword(QVariant());
    for (const QString& entry : {QString(), QStringLiteral("anything")}) {
        MessageBoxes::clearShown();
        const auto login = tryLogin(entry);
        EXPECT_TRUE(login->isVisible());
        const ShownMessage& box = test::oneBoxShown();
        EXPECT_EQ(box.caption, appTitle());
        EXPECT_EQ(box.icon, QMessageBox::Critical);
    }
    EXPECT_EQ(firstRunChecks, 0);
}

TEST_F(LoginTest, AnEmptyUserTableRejectsEveryEntry) {
    dm.conn.exec(QStringLiteral("delete from UserName"));
    const auto login = tryLogin(QString());
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(test::oneBoxShown().caption, appTitle());
    EXPECT_EQ(firstRunChecks, 0);
}

// The connection names a file in an empty folder; as in the first-run error test below, the shown
// text is the error message followed by a full stop.
TEST_F(LoginTest, WithoutADatabaseTheDialogReportsTheEnginesMessageAndStaysOpen) {
    TempDir empty;
    DbConnection missing(empty.file(QStringLiteral("none.mdb")));
    TfrmLogin login(missing, {});
    login.show();
    button(login, "RzBtnOk")->click();
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(test::oneBoxShown().text, QStringLiteral("unable to open database file."));
}

// An AppError thrown by the hook is caught and shown with a full stop added, and the dialog stays
// open instead of being accepted.
TEST_F(LoginTest, AnErrorInTheFirstRunCheckKeepsTheDialogOpen) {
    TfrmLogin login(dm.conn,
                    [](SqlDataset&, QWidget*) { throw AppError(QStringLiteral("flag not stored")); });
    login.show();
    button(login, "RzBtnOk")->click();
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(test::oneBoxShown().text, QStringLiteral("flag not stored."));
}

// Each way out (退出, the close button, close() and Escape) rejects the dialog with no message and
// no first-run check, even though a new database accepts the empty entry, as EnterPressesOk shows.
TEST_F(LoginTest, EveryOtherWayOutEndsWithoutTheFirstRunCheck) {
    const std::vector<std::function<void(TfrmLogin&)>> waysOut = {
        [](TfrmLogin& login) { button(login, "RzBtnExit")->click(); },
        [](TfrmLogin& login) { button(login, "btnClose")->click(); },
        [](TfrmLogin& login) { login.close(); },
        [](TfrmLogin& login) { QTest::keyClick(&login, Qt::Key_Escape); },
    };
    for (const auto& leave : waysOut) {
        TfrmLogin login(dm.conn, [this](SqlDataset&, QWidget*) { ++firstRunChecks; });
        login.show();
        passwordBox(login)->setText(QString());
        leave(login);
        EXPECT_FALSE(login.isVisible());
        EXPECT_EQ(login.result(), QDialog::Rejected);
    }
    EXPECT_EQ(firstRunChecks, 0);
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
}

// A frameless 285×188 window. Its close button is a 16×16 text-less area at (263, 6) with a
// pointing-hand cursor. The space in "pw d" is masked like the letters.
TEST_F(LoginTest, LayoutMatchesItsBackgroundPicture) {
    TfrmLogin login(dm.conn, {});
    EXPECT_EQ(login.size(), QSize(285, 188));
    EXPECT_TRUE(login.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(login.windowTitle(), QStringLiteral("登录"));
    EXPECT_EQ(passwordBox(login)->echoMode(), QLineEdit::Password);
    QTest::keyClicks(passwordBox(login), QStringLiteral("pw d"));
    EXPECT_EQ(passwordBox(login)->displayText(), QStringLiteral("****"));
    EXPECT_TRUE(button(login, "RzBtnOk")->isDefault());
    EXPECT_EQ(button(login, "btnClose")->geometry(), QRect(263, 6, 16, 16));
    EXPECT_TRUE(button(login, "btnClose")->text().isEmpty());
    EXPECT_EQ(button(login, "btnClose")->cursor().shape(), Qt::PointingHandCursor);
}

// An empty FirstRunCheck is accepted, and Return in the box presses the default 确定, which a new
// database's password accepts with an empty entry.
TEST_F(LoginTest, EnterPressesOk) {
    const auto login = std::make_unique<TfrmLogin>(dm.conn, TfrmLogin::FirstRunCheck{});
    login->show();
    QTest::keyClick(passwordBox(*login), Qt::Key_Return);
    EXPECT_EQ(login->result(), QDialog::Accepted);
}
