/*
 * Tests the backup dialog Tf_sjbf through its named controls. Each test opens the dialog on the
 * fixture's data module, types a path into lj, clicks bf and waits for the workers. It then checks
 * the message boxes MessageBoxes recorded, the bytes of the archive and the row logged in
 * BackDate. File dialogs are scripted, so a click on ex records a request and takes the name or
 * cancel set in advance. Archives go into an "archives" folder inside the test's temporary folder.
 */
#include "Tf_sjbf.h"
#include "Controls.h"
#include "FileDialogs.h"
#include "LocaleText.h"
#include "MaintenanceFixture.h"
#include "MessageBoxes.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace zanvoro;

namespace {

class BackupDialog : public test::MaintenanceFixture {
protected:
    // The dialog's controls.
    static QProgressBar* ProBar1(const QDialog& dialog) {
        return test::control<QProgressBar>(&dialog, "ProBar1");
    }
    static QPushButton* bf(const QDialog& dialog) { return test::control<QPushButton>(&dialog, "bf"); }
    static QPushButton* ex(const QDialog& dialog) { return test::control<QPushButton>(&dialog, "ex"); }
    static QLabel* lblBackDate(const QDialog& dialog) {
        return test::control<QLabel>(&dialog, "lblBackDate");
    }
    static QLineEdit* lj(const QDialog& dialog) { return test::control<QLineEdit>(&dialog, "lj"); }
    static QLineEdit* sj(const QDialog& dialog) { return test::control<QLineEdit>(&dialog, "sj"); }

    void SetUp() override {
        MaintenanceFixture::SetUp();
        // Set before any dialog exists, so no click on ex opens a real window.
        FileDialogs::setScripted(true);
        // Several tests check that this folder stays empty, so it must exist before the dialog
        // opens.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("archives")));
    }
    QString archive(const QString& name) const { return dir.file(QStringLiteral("archives/") + name); }
    // A new dialog, shown as the command shows it.
    std::unique_ptr<Tf_sjbf> openDialog() {
        auto dialog = std::make_unique<Tf_sjbf>(dm);
        dialog->show();
        return dialog;
    }
    // Waiting for the workers lets the checks that follow see the finished copy and the logged
    // row.
    void backUp(Tf_sjbf& dialog, const QString& path) {
        lj(dialog)->setText(path);
        bf(dialog)->click();
        waitForWorkers();
    }
    // Reads the first row of BackDate; each test here logs at most one backup.
    QVariant logged(const QString& column) {
        return scalar(QStringLiteral("select ") + column + QStringLiteral(" from BackDate"));
    }
};

TEST_F(BackupDialog, ShowsThatNoBackupWasMadeYetAndToday) {
    const auto dialog = openDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("系统维护 - 数据备份"));
    EXPECT_EQ(lblBackDate(*dialog)->text(), QStringLiteral("您还没有进行过数据备份！"));
    // The date box shows today as yyyy-MM-dd and cannot be edited.
    EXPECT_EQ(sj(*dialog)->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_FALSE(sj(*dialog)->isEnabled());
    EXPECT_TRUE(lj(*dialog)->text().isEmpty());
    // The bar's range is 384 steps, and it starts empty.
    EXPECT_EQ(ProBar1(*dialog)->maximum(), 384);
    EXPECT_EQ(ProBar1(*dialog)->value(), 0);
}

TEST_F(BackupDialog, CopiesTheFileThenLogsTheBackup) {
    // Called before the dialog opens so it governs this backup, which lets the bar be checked
    // after the message is answered.
    runWorkersBehindMessages();
    // Taken before the backup, so a match with the archive proves the file was copied before the
    // log row was added.
    const QByteArray before = bytes(databasePath());
    const auto dialog = openDialog();
    backUp(*dialog, archive(QStringLiteral("first.KX")));

    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("备份成功。")});
    const ShownMessage& box = MessageBoxes::shown().first();
    EXPECT_EQ(box.caption, QStringLiteral("提示"));
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The archive is the file as it was before the log row was written.
    EXPECT_EQ(bytes(archive(QStringLiteral("first.KX"))), before);
    // Opens the archive on its own connection; an empty BackDate there confirms the copy came
    // before the log.
    EXPECT_EQ(scalarIn(archive(QStringLiteral("first.KX")), QStringLiteral("select count(*) from BackDate"))
                  .toInt(),
              0);
    EXPECT_EQ(logged(QStringLiteral("BackDir")).toString(), archive(QStringLiteral("first.KX")));
    EXPECT_TRUE(LocaleText::parseDateTime(logged(QStringLiteral("BackDate")).toString()).has_value());
    // The bar ran full behind the message and was emptied when it was answered.
    EXPECT_EQ(ProBar1(*dialog)->value(), 0);
    EXPECT_TRUE(dialog->isVisible());
    // The label shows the new backup only in a new dialog.
    EXPECT_EQ(lblBackDate(*dialog)->text(), QStringLiteral("您还没有进行过数据备份！"));
    // A second dialog reads BackDate when it is built, so its label shows the time just logged.
    EXPECT_EQ(lblBackDate(*openDialog())->text(),
              QStringLiteral("您上次备份的时间为：") + logged(QStringLiteral("BackDate")).toString());
}

TEST_F(BackupDialog, UsesAndLogsThePathWithoutSurroundingBlanks) {
    const auto dialog = openDialog();
    // Two blanks in front and a blank and a tab behind must all be trimmed before the path is used
    // and logged.
    backUp(*dialog, QStringLiteral("  ") + archive(QStringLiteral("blanks.KX")) + QStringLiteral(" \t"));
    EXPECT_TRUE(QFileInfo::exists(archive(QStringLiteral("blanks.KX"))));
    EXPECT_EQ(logged(QStringLiteral("BackDir")).toString(), archive(QStringLiteral("blanks.KX")));
}

TEST_F(BackupDialog, ReplacesAnExistingArchiveWithoutAsking) {
    // A file that exists beforehand; the backup must replace its content with the database bytes
    // and show no question first.
    QFile old(archive(QStringLiteral("old.KX")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const auto dialog = openDialog();
    const QByteArray before = bytes(databasePath());
    backUp(*dialog, archive(QStringLiteral("old.KX")));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("备份成功。")});
    EXPECT_EQ(bytes(archive(QStringLiteral("old.KX"))), before);
}

TEST_F(BackupDialog, AnEmptyPathAsksForOne) {
    const auto dialog = openDialog();
    // Blanks alone count as an empty path once they are trimmed.
    backUp(*dialog, QStringLiteral("   "));
    ASSERT_EQ(MessageBoxes::shown().size(), 1);
    EXPECT_EQ(MessageBoxes::shown().first().text, QStringLiteral("请设置备份路径."));
    EXPECT_EQ(MessageBoxes::shown().first().caption, QStringLiteral("提示"));
    EXPECT_EQ(MessageBoxes::shown().first().icon, QMessageBox::Information);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from BackDate")).toInt(), 0);
    EXPECT_TRUE(filesIn(dir.file(QStringLiteral("archives"))).isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    // Unlike a successful backup, which leaves the bar at 0, a refused one leaves it at its
    // maximum.
    EXPECT_EQ(ProBar1(*dialog)->value(), 384);
}

TEST_F(BackupDialog, AFailedCopyShowsTheErrorAndClosesTheDialog) {
    const auto dialog = openDialog();
    // The folder "nowhere" is never created, so the copy cannot open its destination.
    backUp(*dialog, dir.file(QStringLiteral("nowhere/cards.KX")));
    ASSERT_EQ(MessageBoxes::shown().size(), 1);
    EXPECT_EQ(MessageBoxes::shown().first().text, QStringLiteral("系统出错."));
    EXPECT_EQ(MessageBoxes::shown().first().caption, QStringLiteral("提示"));
    EXPECT_EQ(MessageBoxes::shown().first().icon, QMessageBox::Information);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from BackDate")).toInt(), 0);
    EXPECT_EQ(ProBar1(*dialog)->value(), 384);
}

// One failing destination and the system error text its box must show.
struct FailedBackup {
    const char* destination; // under the test's folder
    const char* cause;       // what the box's details say, beside the destination's name
};

// Adds the destination parameters to the backup fixture.
class BackupFailure : public BackupDialog, public ::testing::WithParamInterface<FailedBackup> {};

// "系统出错." alone does not say what went wrong: the box's details do.
TEST_P(BackupFailure, TheBoxTellsTheCauseInItsDetails) {
    // An empty regular file; the second parameter puts "cards.KX" under it as if it were a folder.
    QFile file(dir.file(QStringLiteral("a file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto dialog = openDialog();
    backUp(*dialog, dir.file(QString::fromUtf8(GetParam().destination)));
    ASSERT_EQ(shownTexts(), QStringList{QStringLiteral("系统出错.")});
    const QString detail = MessageBoxes::shown().first().detail;
    EXPECT_TRUE(detail.contains(QString::fromUtf8(GetParam().cause))) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("cards.KX"))) << detail.toStdString();
}

// Two destinations: a missing folder, and a path that passes through an ordinary file.
INSTANTIATE_TEST_SUITE_P(Destinations, BackupFailure,
                         ::testing::Values(FailedBackup{"nowhere/cards.KX", "No such file or directory"},
                                           FailedBackup{"a file/cards.KX", "Not a directory"}));

TEST_F(BackupDialog, ALogThatCannotBeWrittenLeavesTheArchive) {
    // Aborts every insert into BackDate, so the copy succeeds but the log fails; the success box
    // therefore appears before the error box.
    run(QStringLiteral(
        "create trigger no_log before insert on BackDate begin select raise(abort, 'no log'); end"));
    const auto dialog = openDialog();
    backUp(*dialog, archive(QStringLiteral("kept.KX")));
    EXPECT_EQ(shownTexts(), QStringList({QStringLiteral("备份成功。"), QStringLiteral("系统出错.")}));
    EXPECT_TRUE(QFileInfo::exists(archive(QStringLiteral("kept.KX"))));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(BackupDialog, ACancelledFileDialogLeavesTheProposedDateName) {
    const auto dialog = openDialog();
    ex(*dialog)->click();
    ASSERT_EQ(FileDialogs::requests().size(), 1);
    const FileDialogs::Request& request = FileDialogs::requests().first();
    EXPECT_EQ(request.filter, QStringLiteral("*.KX"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("KX"));
    // The proposed name is the short date with every '/' turned into '-', so a date written
    // 2026/03/04 would become 2026-03-04.
    QString today = LocaleText::shortDate(QDate::currentDate());
    today.replace(QLatin1Char('/'), QLatin1Char('-'));
    EXPECT_EQ(request.proposedName, today);
    EXPECT_EQ(lj(*dialog)->text(), today);
    EXPECT_FALSE(today.contains(QLatin1Char('/')));
}

// An existing file clicked in the file dialog before 取消 is not taken: the box holds the proposed
// date name, and 备份 writes that name (in the working folder), leaving the clicked file as it was.
TEST_F(BackupDialog, AFileClickedInACancelledDialogIsNotOverwritten) {
    const QString clicked = archive(QStringLiteral("precious.KX"));
    QFile file(clicked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("an archive the user keeps");
    file.close();
    // The working folder is saved here and restored below, so later tests do not run from the
    // archives folder.
    const QString workingFolder = QDir::currentPath();
    // A bare proposed name then resolves into the archives folder, which makes archive(proposed)
    // its full path.
    ASSERT_TRUE(QDir::setCurrent(dir.file(QStringLiteral("archives"))));
    const auto dialog = openDialog();
    // Scripts a dialog in which this file is clicked and then 取消 is pressed.
    FileDialogs::setNextCancelled(clicked);
    ex(*dialog)->click();
    const QString proposed = FileDialogs::requests().first().proposedName;
    EXPECT_EQ(lj(*dialog)->text(), proposed);
    const QByteArray before = bytes(databasePath());
    bf(*dialog)->click();
    waitForWorkers();
    // Restored before the checks, so a failed expectation cannot leave the working folder changed.
    QDir::setCurrent(workingFolder);
    EXPECT_EQ(bytes(clicked), QByteArray("an archive the user keeps"));
    EXPECT_EQ(bytes(archive(proposed)), before);
}

TEST_F(BackupDialog, TheChosenFileGoesIntoThePathBox) {
    const auto dialog = openDialog();
    // The scripted dialog returns this name as if the user chose it.
    FileDialogs::setNextFileName(archive(QStringLiteral("chosen.KX")));
    ex(*dialog)->click();
    EXPECT_EQ(lj(*dialog)->text(), archive(QStringLiteral("chosen.KX")));
}

} // namespace
