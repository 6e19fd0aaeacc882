/*
 * Tests the offer, made at first run, to import cards from a version-1 file, and how it is tied to
 * the Regchk flag in UserName. FirstRunCheck writes a version-1 file holding card 7 and scripts
 * the file dialogs. whenOffered queues the user's answer so that it runs once the modal TfrmSjsj
 * dialog is up, counting each dialog in offers. check() runs V1UpgradeOffer::run and then drains
 * pending events. The tests expect the offer only when the flag is 1, and expect the flag to be
 * cleared unless the import failed. The flag must be stored before the outcome is shown, and an
 * error storing it must surface.
 */
#include "V1UpgradeOffer.h"
#include "AppInfo.h"
#include "Controls.h"
#include "DbError.h"
#include "FileDialogs.h"
#include "JetReader.h"
#include "JetTestHelper.h"
#include "MaintenanceFixture.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "SqlDataset.h"
#include "TfrmLogin.h"
#include "TfrmSjsj.h"
#include "V1File.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace zanvoro;

namespace {

using DialogAction = std::function<void(TfrmSjsj&)>;

// Looks the button up by its object name in the dialog and clicks it.
void click(TfrmSjsj& dialog, const char* button) {
    test::control<QPushButton>(&dialog, button)->click();
}

class FirstRunCheck : public test::MaintenanceFixture {
protected:
    void SetUp() override {
        MaintenanceFixture::SetUp();
        FileDialogs::setScripted(true);
        test::useBuiltJetHelper();
        v1File = dir.file(QStringLiteral("Zanvoro.mdb"));
        test::V1File v1;
        v1.cards = {test::V1File::card(7, QStringLiteral("赵七"))};
        v1.write(v1File);
    }
    void TearDown() override {
        JetReader::setHelperProgram(QString());
        // The helper program is reset so that later tests do not inherit the one chosen in SetUp.
        MaintenanceFixture::TearDown();
    }
    // What the user does once the upgrade dialog is up; counts the dialogs that came up.
    void whenOffered(DialogAction action) {
        // A zero timeout fires from the event loop that the modal dialog runs, so
        // activeModalWidget is that dialog. When no dialog appears, the timer fires later, the
        // cast fails and offers stays as it was.
        QTimer::singleShot(0, [this, action = std::move(action)] {
            if (auto* dialog = qobject_cast<TfrmSjsj*>(QApplication::activeModalWidget())) {
                ++offers;
                action(*dialog);
            }
        });
    }
    void check() {
        SqlDataset qryPwd(dm.conn);
        V1UpgradeOffer::run(dm, qryPwd, nullptr);
        // run must leave the password query closed, whatever path it took.
        EXPECT_FALSE(qryPwd.isActive());
        QCoreApplication::processEvents(); // the action of a dialog that never came
    }
    QString flag() {
        const QVariant value = scalar(QStringLiteral("select Regchk from UserName"));
        // An SQL NULL is turned into the text "null", so cases can list it beside "0" and "1".
        return value.isNull() ? QStringLiteral("null") : value.toString();
    }
    void importFrom(TfrmSjsj& dialog, const QString& file) {
        // The scripted file dialog will return this path; "ex" is clicked before "hy".
        FileDialogs::setNextFileName(file);
        click(dialog, "ex");
        click(dialog, "hy");
    }

    QString v1File;
    int offers = 0;
};

// flagBefore is SQL text put straight into an update, so "null" stores NULL. offers is how many
// dialogs are expected, and cards is the expected count of rows in NameCard.
struct OfferCase {
    const char* what;
    const char* flagBefore;
    std::function<void(TfrmSjsj&, const QString& v1File)> action;
    int offers;
    const char* flagAfter;
    int cards;
};

class Offer : public FirstRunCheck, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(Offer, ClearsTheFlagUnlessTheImportFailed) {
    run(QStringLiteral("update UserName set Regchk = ") + QString::fromLatin1(GetParam().flagBefore));
    whenOffered([this](TfrmSjsj& dialog) { GetParam().action(dialog, v1File); });
    check();
    EXPECT_EQ(offers, GetParam().offers);
    EXPECT_EQ(flag(), QString::fromLatin1(GetParam().flagAfter));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from NameCard")).toInt(), GetParam().cards);
}

const auto cancel = [](TfrmSjsj& dialog, const QString&) { click(dialog, "qx"); };
const auto closeBox = [](TfrmSjsj& dialog, const QString&) { dialog.close(); };

// Flag 0 or NULL means no offer and an unchanged flag. With flag 1 the dialog comes once.
// Cancelling or closing it stores 0. A successful import adds card 7, taking the count from 3 to
// 4. Clicking "hy" without a file leaves the flag at 1 and the count at 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, Offer,
    ::testing::Values(OfferCase{"NotSet", "0", cancel, 0, "0", 3},
                      OfferCase{"NoValue", "null", cancel, 0, "null", 3},
                      OfferCase{"Cancelled", "1", cancel, 1, "0", 3},
                      OfferCase{"ClosedByTheCloseBox", "1", closeBox, 1, "0", 3},
                      OfferCase{"Imported", "1",
                                [](TfrmSjsj& dialog, const QString& file) {
                                    FileDialogs::setNextFileName(file);
                                    click(dialog, "ex");
                                    click(dialog, "hy");
                                },
                                1, "0", 4},
                      OfferCase{"ImportFailed", "1",
                                [](TfrmSjsj& dialog, const QString&) { click(dialog, "hy"); }, 1, "1", 3}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.what); });

struct FlagWhileShown {
    const char* what;
    int v1CardNumber; // 1 is taken already
    const char* message;
    const char* flag;
};

class ImportOutcome : public FirstRunCheck, public ::testing::WithParamInterface<FlagWhileShown> {};

// While the outcome is on the screen the program may be stopped: the flag must already say whether
// the cards are in.
TEST_P(ImportOutcome, TheFlagIsStoredBeforeTheOutcomeIsShown) {
    test::V1File v1;
    v1.cards = {test::V1File::card(GetParam().v1CardNumber, QStringLiteral("赵七"))};
    // This rewrites the file from SetUp, keeping only the card number that the case chooses.
    v1.write(v1File);
    QStringList flagsWhileShown;
    // The callback runs while the outcome box is on screen, recording the flag as it was stored at
    // that moment.
    MessageBoxes::setWhileShown([&] { flagsWhileShown.append(flag()); });
    whenOffered([this](TfrmSjsj& dialog) { importFrom(dialog, v1File); });
    check();
    EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_EQ(flagsWhileShown, QStringList{QString::fromLatin1(GetParam().flag)});
}

// Card 7 is free, so the import succeeds and the flag reads 0. Card 1 collides with a stored card,
// so an error message is shown and the flag is still 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportOutcome,
    ::testing::Values(FlagWhileShown{"Imported", 7, "数据库升级成功！", "0"},
                      FlagWhileShown{"CardNumberTaken", 1, "系统出错！升级没有完成！", "1"}),
    [](const ::testing::TestParamInfo<FlagWhileShown>& info) { return std::string(info.param.what); });

TEST_F(FirstRunCheck, AFlagThatCannotBeStoredRaisesAndStaysSet) {
    // The trigger aborts every update of UserName, so clearing the flag after the dialog fails and
    // run must throw DbError.
    run(QStringLiteral("create trigger keep_flag before update on UserName begin select raise(abort, "
                       "'flag kept'); end"));
    whenOffered([](TfrmSjsj& dialog) { click(dialog, "qx"); });
    SqlDataset qryPwd(dm.conn);
    EXPECT_THROW(V1UpgradeOffer::run(dm, qryPwd, nullptr), DbError);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(flag(), QStringLiteral("1"));
}

// Here run goes through the login dialog's callback. The trigger's error must come back as a
// single message box that has the trigger's text with a full stop and the application title as
// caption. The login must stay open. Once the trigger is dropped, the next OK offers the upgrade
// again, is accepted and clears the flag.
TEST_F(FirstRunCheck, AtLoginAnErrorKeepsTheLoginOpenAndTheOfferComesBack) {
    run(QStringLiteral("create trigger keep_flag before update on UserName begin select raise(abort, "
                       "'flag kept'); end"));
    TfrmLogin login(dm.conn,
                    [this](SqlDataset& qryPwd, QWidget* parent) { V1UpgradeOffer::run(dm, qryPwd, parent); });
    login.show();
    test::control<QLineEdit>(&login, "edtPwd")->setText(QStringLiteral("secret"));
    whenOffered([](TfrmSjsj& dialog) { click(dialog, "qx"); });
    test::control<QPushButton>(&login, "RzBtnOk")->click();
    EXPECT_TRUE(login.isVisible());
    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.text, QStringLiteral("flag kept."));
    EXPECT_EQ(box.caption, appTitle());
    EXPECT_EQ(flag(), QStringLiteral("1"));

    run(QStringLiteral("drop trigger keep_flag"));
    whenOffered([](TfrmSjsj& dialog) { click(dialog, "qx"); });
    test::control<QPushButton>(&login, "RzBtnOk")->click();
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(flag(), QStringLiteral("0"));
}

TEST_F(FirstRunCheck, AfterAFailedImportTheNextLoginOffersItAgain) {
    // none.mdb is never written, so this import fails and the flag stays 1. That is why the second
    // check offers again, and the third, after success, offers nothing.
    whenOffered([this](TfrmSjsj& dialog) { importFrom(dialog, dir.file(QStringLiteral("none.mdb"))); });
    check();
    whenOffered([this](TfrmSjsj& dialog) { importFrom(dialog, v1File); });
    check();
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(flag(), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select Name from NameCard where ID = 7")).toString(),
              QStringLiteral("赵七"));
    check();
    EXPECT_EQ(offers, 2);
}

} // namespace
