/*
 * Tests the restore dialog Tf_sjhy. The fixture's backUp copies the live database to cards.KX with
 * DatabaseBackup and only then logs a BackDate row, so the archive itself holds no log. restore
 * scripts the file dialog's answer, clicks ex so the answer fills lj, clicks hy and waits for the
 * workers. On success the tests expect the program folder in one box and the success text in a
 * second, and the database to equal the archive. On failure they expect the folder box, then an
 * error, an unchanged database and no kept copy.
 */
#include "Tf_sjhy.h"
#include "AppInfo.h"
#include "Controls.h"
#include "DatabaseBackup.h"
#include "DatabaseRestore.h"
#include "FileDialogs.h"
#include "MaintenanceFixture.h"
#include "MessageBoxes.h"
#include "TTreeFill.h"
#include "TTreeUtils.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace zanvoro;

namespace {

class RestoreDialog : public test::MaintenanceFixture {
protected:
    // The dialog's controls.
    static QProgressBar* ProBar1(const QDialog& dialog) {
        return test::control<QProgressBar>(&dialog, "ProBar1");
    }
    static QLineEdit* edtDir(const QDialog& dialog) { return test::control<QLineEdit>(&dialog, "edtDir"); }
    static QPushButton* ex(const QDialog& dialog) { return test::control<QPushButton>(&dialog, "ex"); }
    static QPushButton* hy(const QDialog& dialog) { return test::control<QPushButton>(&dialog, "hy"); }
    static QLabel* lblBackDate(const QDialog& dialog) {
        return test::control<QLabel>(&dialog, "lblBackDate");
    }
    static QLineEdit* lj(const QDialog& dialog) { return test::control<QLineEdit>(&dialog, "lj"); }

    void SetUp() override {
        MaintenanceFixture::SetUp();
        FileDialogs::setScripted(true);
        // The archive sits directly in the test folder, not in a subfolder.
        archive = dir.file(QStringLiteral("cards.KX"));
    }
    // An archive of the database as it is now, logged as a backup would log it.
    void backUp() {
        // The copy comes before the insert, so the archive holds no BackDate row; the fixed time
        // makes the label text exact.
        DatabaseBackup::copy(databasePath(), archive);
        run(QStringLiteral("insert into BackDate values ('2026-03-04 05:06:07', '") + archive +
            QStringLiteral("')"));
    }
    std::unique_ptr<Tf_sjhy> openDialog() {
        auto dialog = std::make_unique<Tf_sjhy>(dm);
        dialog->show();
        return dialog;
    }
    // ex must be clicked before hy because lj is read-only and is filled only from the file
    // dialog.
    void restore(Tf_sjhy& dialog, const QString& path) {
        FileDialogs::setNextFileName(path);
        ex(dialog)->click();
        hy(dialog)->click();
        waitForWorkers();
    }
    // The first box shows the folder with the platform's separators.
    QString programFolder() const { return QDir::toNativeSeparators(dir.path()); }

    QString archive;
};

TEST_F(RestoreDialog, ShowsThatNoBackupWasMadeYet) {
    const auto dialog = openDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("系统维护 - 数据还原"));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(lblBackDate(*dialog)->text(), QStringLiteral("您还没有进行过数据备份！"));
    // When BackDate is empty the dir box shows text saying there is no backup file, not a path.
    EXPECT_EQ(edtDir(*dialog)->text(), QStringLiteral("您还没有备份文件！"));
    EXPECT_TRUE(lj(*dialog)->isReadOnly());
    EXPECT_EQ(ProBar1(*dialog)->maximum(), 384);
}

TEST_F(RestoreDialog, ShowsTheLastBackup) {
    backUp();
    const auto dialog = openDialog();
    EXPECT_EQ(lblBackDate(*dialog)->text(), QStringLiteral("最后备份时间：2026-03-04 05:06:07"));
    // The dir box shows the logged BackDir.
    EXPECT_EQ(edtDir(*dialog)->text(), archive);
}

TEST_F(RestoreDialog, ThePathBoxTakesTheChosenFileAndKeepsItWhenTheChoiceIsCancelled) {
    const auto dialog = openDialog();
    // No answer is scripted for this click, so it counts as cancelled and the box stays empty.
    ex(*dialog)->click();
    EXPECT_TRUE(lj(*dialog)->text().isEmpty());
    // The blanks around the chosen name are trimmed before it is put in the box.
    FileDialogs::setNextFileName(QStringLiteral("  ") + archive + QStringLiteral("  "));
    ex(*dialog)->click();
    EXPECT_EQ(lj(*dialog)->text(), archive);
    // A cancelled choice keeps the name chosen before.
    ex(*dialog)->click();
    EXPECT_EQ(lj(*dialog)->text(), archive);
    EXPECT_EQ(FileDialogs::requests().last().filter, QStringLiteral("*.KX"));
}

// An archive clicked in the file dialog before 取消 is never taken: the first cancel leaves the
// path box empty, so 还原 asks for a file and the database stays as it is; a later cancel keeps
// the file chosen before.
TEST_F(RestoreDialog, AFileClickedInACancelledDialogIsNotRestored) {
    backUp();
    // Card 2 is deleted after the backup, so other.KX differs from cards.KX.
    run(QStringLiteral("delete from NameCard where ID = 2"));
    const QString other = dir.file(QStringLiteral("other.KX"));
    DatabaseBackup::copy(databasePath(), other);
    const QByteArray before = bytes(databasePath());
    const auto dialog = openDialog();

    FileDialogs::setNextCancelled(archive);
    ex(*dialog)->click();
    EXPECT_TRUE(lj(*dialog)->text().isEmpty());
    // With the path box empty, hy asks for a path and changes nothing.
    hy(*dialog)->click();
    waitForWorkers();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("请设置还原路径.")});
    EXPECT_EQ(bytes(databasePath()), before);

    FileDialogs::setNextFileName(other);
    ex(*dialog)->click();
    FileDialogs::setNextCancelled(archive);
    ex(*dialog)->click();
    EXPECT_EQ(lj(*dialog)->text(), other);
}

TEST_F(RestoreDialog, WithoutAChosenFileAsksForOne) {
    const QByteArray before = bytes(databasePath());
    const auto dialog = openDialog();
    hy(*dialog)->click();
    waitForWorkers();
    ASSERT_EQ(MessageBoxes::shown().size(), 1);
    EXPECT_EQ(MessageBoxes::shown().first().text, QStringLiteral("请设置还原路径."));
    EXPECT_EQ(MessageBoxes::shown().first().icon, QMessageBox::Information);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(bytes(databasePath()), before);
    EXPECT_EQ(ProBar1(*dialog)->value(), 384);
}

TEST_F(RestoreDialog, BringsBackThePasswordAndEveryTable) {
    backUp();
    // Every change made after the backup, including the logged BackDir, must be undone by the
    // restore.
    run(QStringLiteral("update UserName set Passwordchk = 'changed'"));
    run(QStringLiteral("delete from NoteCard"));
    run(QStringLiteral("delete from NameCard where ID = 2"));
    run(QStringLiteral("update BackDate set BackDir = 'elsewhere'"));
    // Called before the dialog opens so it governs this restore, which lets the bar be checked
    // afterwards.
    runWorkersBehindMessages();
    const auto dialog = openDialog();
    restore(*dialog, archive);

    EXPECT_EQ(shownTexts(), QStringList({programFolder(), QStringLiteral("数据还原成功.")}));
    const ShownMessage& folder = MessageBoxes::shown().first();
    EXPECT_EQ(folder.caption, appTitle());
    EXPECT_EQ(folder.icon, QMessageBox::NoIcon);
    EXPECT_EQ(MessageBoxes::shown().last().caption, QStringLiteral("提示"));
    EXPECT_EQ(MessageBoxes::shown().last().icon, QMessageBox::NoIcon);
    expectRestoredFrom(archive);
    // The archive was taken before its own backup was logged.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from BackDate")).toInt(), 0);
    EXPECT_EQ(lblBackDate(*openDialog())->text(), QStringLiteral("您还没有进行过数据备份！"));
    EXPECT_EQ(ProBar1(*dialog)->value(), 0);
    EXPECT_TRUE(dialog->isVisible());
    // The restored file ends up readable and writable only by its owner, 0600.
    EXPECT_EQ(mode(databasePath()), 0600u);
}

// One archive the restore must refuse.
struct BadArchive {
    const char* name;
    QByteArray content; // null: no file
};

// "系统出错." alone does not say what went wrong: the box's details do.
TEST_F(RestoreDialog, AFailedRestoreTellsTheCauseInTheBoxsDetails) {
    const QString notes = dir.file(QStringLiteral("notes.KX"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("名片 notes, not a database");
    file.close();
    const auto dialog = openDialog();
    restore(*dialog, notes);
    ASSERT_EQ(shownTexts().last(), QStringLiteral("系统出错."));
    const QString detail = MessageBoxes::shown().last().detail;
    // Accepts either "not a database" or "not a card database".
    EXPECT_TRUE(detail.contains(QRegularExpression(QStringLiteral("not a (card )?database"))))
        << detail.toStdString();
    // The folder box comes first and carries no details.
    EXPECT_TRUE(MessageBoxes::shown().first().detail.isEmpty());
}

class RefusedRestore : public RestoreDialog, public ::testing::WithParamInterface<BadArchive> {};

TEST_P(RefusedRestore, ShowsTheErrorAndLosesNothing) {
    const QString path = dir.file(QString::fromLatin1(GetParam().name));
    // A null content means the file is not created at all.
    if (!GetParam().content.isNull()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().content);
    }
    const QByteArray before = bytes(databasePath());
    const auto dialog = openDialog();
    restore(*dialog, path);
    // The folder box appears on failure as well, before the error.
    EXPECT_EQ(shownTexts(), QStringList({programFolder(), QStringLiteral("系统出错.")}));
    EXPECT_EQ(MessageBoxes::shown().last().icon, QMessageBox::Information);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(bytes(databasePath()), before);
    // After a refused restore no kept copy of the database remains beside it.
    EXPECT_FALSE(QFileInfo::exists(DatabaseRestore::keptPath(databasePath())));
    EXPECT_EQ(scalar(QStringLiteral("select Passwordchk from UserName")).toString(),
              QStringLiteral("secret"));
}

// A missing file and a text file that is not a database.
INSTANTIATE_TEST_SUITE_P(Archives, RefusedRestore,
                         ::testing::Values(BadArchive{"missing.KX", QByteArray()},
                                           BadArchive{"notes.KX", QByteArray("名片 notes, not a database")}));

// Running class tree fills read the file on connections of their own: the restore waits for them,
// and what is read after it comes from the restored file.
TEST_F(RestoreDialog, NoConnectionOpenedBeforeTheRestoreReadsAfterIt) {
    backUp();
    QStringList classes;
    // Adds 390 classes, IDs 10 to 399, as one chain: 10 is top level (PID 0) and each later ID
    // hangs under the one before, e.g. 11 under 10.
    for (int id = 10; id < 400; ++id)
        classes.append(QStringLiteral("(%1, %2, 'c%1')").arg(id).arg(id == 10 ? 0 : id - 1));
    run(QStringLiteral("insert into ClassSet values ") + classes.join(QLatin1Char(',')));
    QTreeWidget tree;
    TTreeUtils binding(&tree, dm.conn, QStringLiteral("ClassSet"), QStringLiteral("ID"),
                       QStringLiteral("PID"), QStringLiteral("Name"), QStringLiteral("所有名片"));
    // Two fills are requested on the same binding before the restore starts.
    binding.FillTree();
    binding.FillTree();
    const auto dialog = openDialog();
    restore(*dialog, archive);
    // A deadline of 0 does not wait, so this returns true only if every fill had already finished
    // when the restore returned.
    EXPECT_TRUE(TTreeFill::waitForAll(QDeadlineTimer(0)));
    EXPECT_EQ(shownTexts().last(), QStringLiteral("数据还原成功."));
    // Only the 2 sample classes remain: the 390 added after the backup are gone.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ClassSet")).toInt(), 2);
}

} // namespace
