/*
 * Tests the upgrade dialog TfrmSjsj, which imports cards and notes from a V1.0 .mdb file into the
 * live database. SetUp scripts the file dialogs, points JetReader at the built helper program,
 * then creates and shows one dialog per test. TearDown clears the helper again before the base
 * fixture tears down. choose scripts the next file name and clicks ex to put it in lj, and hy runs
 * the upgrade. Results are read from outcome(), the one message box shown and the number of cards,
 * which starts at the sample's 3.
 */
#include "TfrmSjsj.h"
#include "CardTextCheck.h"
#include "Controls.h"
#include "FileDialogs.h"
#include "JetReader.h"
#include "JetTestHelper.h"
#include "MaintenanceFixture.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "V1File.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace zanvoro;

namespace {

class UpgradeDialog : public test::MaintenanceFixture {
protected:
    // The dialog's controls.
    static QFrame* Panel1(const QDialog& dialog) { return test::control<QFrame>(&dialog, "Panel1"); }
    static QPushButton* ex(const QDialog& dialog) { return test::control<QPushButton>(&dialog, "ex"); }
    static QPushButton* hy(const QDialog& dialog) { return test::control<QPushButton>(&dialog, "hy"); }
    static QLabel* lblBackDir(const QDialog& dialog) { return test::control<QLabel>(&dialog, "lblBackDir"); }
    static QLineEdit* lj(const QDialog& dialog) { return test::control<QLineEdit>(&dialog, "lj"); }
    static QPushButton* qx(const QDialog& dialog) { return test::control<QPushButton>(&dialog, "qx"); }

    void SetUp() override {
        MaintenanceFixture::SetUp();
        FileDialogs::setScripted(true);
        // Must come before the dialog is created so the dialog reads V1.0 files through the built
        // helper.
        test::useBuiltJetHelper();
        dialog = std::make_unique<TfrmSjsj>(dm);
        dialog->show();
    }
    void TearDown() override {
        // An empty program clears the helper, so later tests do not inherit it.
        JetReader::setHelperProgram(QString());
        MaintenanceFixture::TearDown();
    }
    int cards() { return scalar(QStringLiteral("select count(*) from NameCard")).toInt(); }
    void choose(const QString& name) {
        FileDialogs::setNextFileName(name);
        ex(*dialog)->click();
    }

    std::unique_ptr<TfrmSjsj> dialog;
};

TEST_F(UpgradeDialog, ExplainsTheUpgradeInRed) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("系统维护 - 数据升级"));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->size(), QSize(388, 186));
    // Equal minimum and maximum sizes make the dialog fixed at 388 by 186.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(lblBackDir(*dialog)->text().split(QLatin1Char('\n')),
              QStringList({QStringLiteral("『数据升级』"), QString(),
                           QStringLiteral("    如果您是《Zanvoro名片管理系统》的V1.0版用户，在使用本"),
                           QStringLiteral("版时可以将以前的数据导入到新版本中！请选择V1.0版的数"),
                           QStringLiteral("据库文件（Zanvoro.mdb）。")}));
    EXPECT_EQ(lblBackDir(*dialog)->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(lblBackDir(*dialog)->font().pixelSize(), 13);
    EXPECT_FALSE(lblBackDir(*dialog)->autoFillBackground());
    EXPECT_EQ(lblBackDir(*dialog)->parentWidget(), Panel1(*dialog));
    // The whole explanation fits its label.
    EXPECT_LE(lblBackDir(*dialog)->sizeHint().width(), lblBackDir(*dialog)->width());
    EXPECT_LE(lblBackDir(*dialog)->sizeHint().height(), lblBackDir(*dialog)->height());
    EXPECT_TRUE(lj(*dialog)->isReadOnly());
    EXPECT_TRUE(lj(*dialog)->text().isEmpty());
    EXPECT_EQ(ex(*dialog)->text(), QStringLiteral("..."));
    EXPECT_EQ(hy(*dialog)->text(), QStringLiteral("升级"));
    EXPECT_EQ(qx(*dialog)->text(), QStringLiteral("取消"));
    // The last QLabel among the children of lj's parent is the caption whose buddy is lj.
    const auto* label = qobject_cast<QLabel*>(lj(*dialog)->parentWidget()->findChildren<QLabel*>().last());
    EXPECT_EQ(label->text(), QStringLiteral("请指定V1.0版的数据库文件："));
    EXPECT_EQ(label->buddy(), lj(*dialog));
}

TEST_F(UpgradeDialog, TheBrowseButtonPutsTheTrimmedNameInTheBoxEvenWhenCancelled) {
    // The blanks around the name are trimmed before it reaches the box.
    choose(QStringLiteral("  /old/Zanvoro.mdb "));
    EXPECT_EQ(lj(*dialog)->text(), QStringLiteral("/old/Zanvoro.mdb"));
    ASSERT_EQ(FileDialogs::requests().size(), 1);
    EXPECT_EQ(FileDialogs::requests().first().filter, QStringLiteral("*.mdb"));
    // A cancelled dialog gives back the name it opened with.
    ex(*dialog)->click();
    EXPECT_EQ(FileDialogs::requests().last().proposedName, QStringLiteral("/old/Zanvoro.mdb"));
    EXPECT_EQ(lj(*dialog)->text(), QStringLiteral("/old/Zanvoro.mdb"));
    // An empty chosen name empties the box.
    choose(QString());
    EXPECT_TRUE(lj(*dialog)->text().isEmpty());
}

TEST_F(UpgradeDialog, ASuccessfulUpgradeSaysSoAndCloses) {
    test::V1File v1;
    v1.cards = {test::V1File::card(7, QStringLiteral("赵七"))};
    // The note belongs to card 7, the imported card.
    v1.notes = {test::V1File::note(QDateTime(QDate(2003, 5, 6), QTime(7, 8, 9)), QStringLiteral("记事"), 7)};
    const QString path = dir.file(QStringLiteral("Zanvoro.mdb"));
    v1.write(path);
    choose(path);
    hy(*dialog)->click();
    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.text, QStringLiteral("数据库升级成功！"));
    EXPECT_EQ(box.caption, QStringLiteral("提示"));
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->outcome(), TfrmSjsj::Outcome::Imported);
    // The sample's 3 cards plus the one imported make 4.
    EXPECT_EQ(cards(), 4);
    // The quick search finds the imported card.
    test::waitForCardText(dm);
    EXPECT_EQ(test::copySearch(dm, QStringLiteral("Name"), QStringLiteral("赵七")), std::vector<qint64>{7});
    test::expectCopyMatchesEngine(dm);
}

TEST_F(UpgradeDialog, AFailureSaysSoChangesNothingAndCloses) {
    // Two failing inputs: an empty name, and a real Jet file named test2V2000.mdb, which needs the
    // real Jet files to be present.
    for (const QString& name : {QString(), test::realJetFile(QStringLiteral("test2V2000.mdb"))}) {
        if (!name.isEmpty()) {
            ZANVORO_SKIP_WITHOUT_REAL_JET_FILES();
        }
        // Clears the boxes and shows the dialog again, because the first pass closed it.
        MessageBoxes::clearShown();
        dialog->show();
        choose(name);
        hy(*dialog)->click();
        const ShownMessage& box = test::oneBoxShown();
        EXPECT_EQ(box.text, QStringLiteral("系统出错！升级没有完成！"));
        EXPECT_EQ(box.caption, QStringLiteral("错误"));
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->outcome(), TfrmSjsj::Outcome::Failed);
        // The count stays at the sample's 3 after a failure.
        EXPECT_EQ(cards(), 3);
    }
}

// A V1.0 file clicked in the file dialog before 取消 is not imported: the first cancel leaves the
// box empty, so 升级 fails without a card imported; a later cancel keeps the file chosen before.
TEST_F(UpgradeDialog, AFileClickedInACancelledDialogIsNotImported) {
    test::V1File v1;
    v1.cards = {test::V1File::card(7, QStringLiteral("赵七"))};
    const QString clicked = dir.file(QStringLiteral("Zanvoro.mdb"));
    v1.write(clicked);
    const QString chosen = dir.file(QStringLiteral("chosen.mdb"));

    choose(chosen);
    // After a choice, a cancelled dialog with a file clicked keeps the earlier choice.
    FileDialogs::setNextCancelled(clicked);
    ex(*dialog)->click();
    EXPECT_EQ(lj(*dialog)->text(), chosen);

    // A new dialog starts with an empty box, so a cancel leaves it empty.
    TfrmSjsj fresh(dm);
    fresh.show();
    FileDialogs::setNextCancelled(clicked);
    ex(fresh)->click();
    EXPECT_TRUE(lj(fresh)->text().isEmpty());
    hy(fresh)->click();
    // With nothing chosen the upgrade fails and imports nothing.
    EXPECT_EQ(fresh.outcome(), TfrmSjsj::Outcome::Failed);
    EXPECT_EQ(cards(), 3);
}

// "系统出错！升级没有完成！" alone does not say what went wrong: the box's details do.
TEST_F(UpgradeDialog, AFailureTellsTheCauseInTheBoxsDetails) {
    const QString notV1 = dir.file(QStringLiteral("notes.mdb"));
    QFile file(notV1);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("名片 notes, not a database");
    file.close();
    choose(notV1);
    hy(*dialog)->click();
    EXPECT_FALSE(test::oneBoxShown().detail.isEmpty());
}

TEST_F(UpgradeDialog, CancelClosesWithoutTouchingAnything) {
    choose(dir.file(QStringLiteral("Zanvoro.mdb")));
    qx(*dialog)->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->outcome(), TfrmSjsj::Outcome::Cancelled);
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
    EXPECT_EQ(cards(), 3);
}

} // namespace
