/*
 * Drives the main window's maintenance commands: backup dialogs, the duplicates search, restoring
 * from an archive and initialisation. Each test acts through named toolbar items or fixture
 * helpers, then checks the visible widgets, the card grid and the class tree. Two tests also check
 * with expectCopyMatchesEngine that the working copy matches the engine. Tests that read the class
 * tree first attach a QSignalSpy to the tree's TreeFillNotifier and wait for treeFilled, while the
 * grid is read right after the command.
 */
#include "CardTextCheck.h"
#include "Controls.h"
#include "DatabaseBackup.h"
#include "MainWindowFixture.h"
#include "MessageBoxes.h"
#include "SqlDataset.h"
#include "TTreeUtils.h"
#include "Tf_sjbf.h"
#include "Tf_sjhy.h"
#include "TfrmDuplicates.h"
#include "TreeFillNotifier.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace zanvoro;
using zanvoro::test::expectCopyMatchesEngine;

namespace {

using MaintenanceCommands = test::MainWindowFixture;

// Collects the column-0 text of every item in the depth-first pre-order of
// QTreeWidgetItemIterator, so a nested class follows its parent; the const_cast is needed only
// because the iterator takes a non-const tree.
QStringList classTexts(const QTreeWidget* tree) {
    QStringList texts;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        texts.append((*it)->text(0));
    return texts;
}

// Two clicks give two visible backup dialogs, neither of them modal, so nothing blocks the main
// window; closing one and flushing deferred deletes leaves exactly one, so a closed dialog is
// deleted rather than kept.
TEST_F(MaintenanceCommands, EachBackupOpensOneMoreDialogAndLeavesTheWindowUsable) {
    click("itmBackup");
    click("itmBackup");
    const QList<Tf_sjbf*> dialogs = main->findChildren<Tf_sjbf*>();
    ASSERT_EQ(dialogs.size(), 2);
    for (const Tf_sjbf* dialog : dialogs) {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isModal());
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    dialogs.first()->close();
    // Closing only posts the deletion; without this flush the closed dialog would still be found
    // as a child.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->findChildren<Tf_sjbf*>().size(), 1);
}

// The groups shown name cards by their numbers, which name other cards (or none) once the cards
// were replaced or cleared.
TEST_F(MaintenanceCommands, AnInitialisationMakesTheDuplicatesWindowSearchAgain) {
    // After this insert the search is expected to find exactly one group.
    run(QStringLiteral("insert into NameCard (ID, Name, Company) values (8, '张三', '东方电子')"));
    click("itmFindDuplicates");
    auto* window = main->findChild<TfrmDuplicates*>();
    ASSERT_NE(window, nullptr);
    auto* groups = test::control<QTableView>(window, "lvGroups");
    // The search runs asynchronously, so isSearching is polled for up to 10 s before the model is
    // read.
    ASSERT_TRUE(QTest::qWaitFor([window] { return !window->isSearching(); }, 10000));
    ASSERT_EQ(groups->model()->rowCount(), 1);
    // Initialising must restart the search in the same open window, so it is waited on again and
    // must end with no groups and merging disabled.
    initialise();
    ASSERT_TRUE(QTest::qWaitFor([window] { return !window->isSearching(); }, 10000));
    EXPECT_EQ(groups->model()->rowCount(), 0);
    EXPECT_FALSE(test::control<QPushButton>(window, "btnMerge")->isEnabled());
    window->close();
}

// The archive is copied from the full database before the deletions, so the restore must bring
// back seven cards and the root plus five classes, even though 公司 was selected beforehand.
TEST_F(MaintenanceCommands, ARestoreBringsBackTheArchivesClassesAndCards) {
    const QString archive = dir.file(QStringLiteral("cards.KX"));
    DatabaseBackup::copy(dm.databasePath(), archive);
    run(QStringLiteral("delete from NameCard where ID > 1"));
    run(QStringLiteral("delete from ClassSet where ID > 1"));
    selectClass(QStringLiteral("公司"));
    // The spy is created before the restore so that a refill signal raised during it is not
    // missed.
    QSignalSpy refilled(TreeFillNotifier::of(classTree()), &TreeFillNotifier::treeFilled);
    restoreFrom(archive);
    EXPECT_EQ(gridNames().size(), 7);
    ASSERT_TRUE(refilled.wait(5000));
    EXPECT_EQ(classTexts(classTree()),
              QStringList({QStringLiteral("所有名片"), QStringLiteral("公司"), QStringLiteral("客户"),
                           QStringLiteral("重要"), QStringLiteral("供应商"), QStringLiteral("朋友")}));
    expectCopyMatchesEngine(dm);
}

TEST_F(MaintenanceCommands, ClosingTheRestoreDialogReloadsEveryCard) {
    selectClass(QStringLiteral("朋友"));
    ASSERT_EQ(gridNames().size(), 1);
    // The empty handler is registered before the click because the modal Tf_sjhy dialog blocks
    // inside it; dismissing it untouched must still reload the grid from 朋友's one card to all
    // seven.
    onModalDialog<Tf_sjhy>([](Tf_sjhy&) {});
    click("itmRestore");
    EXPECT_EQ(gridNames().size(), 7);
}

// After initialising, the card dataset stays open but empty, and the tree keeps only the root
// 所有名片.
TEST_F(MaintenanceCommands, AnInitialisationLeavesAnEmptyListAndTheRootAlone) {
    QSignalSpy refilled(TreeFillNotifier::of(classTree()), &TreeFillNotifier::treeFilled);
    initialise();
    EXPECT_TRUE(cardList()->isActive());
    EXPECT_TRUE(gridNames().isEmpty());
    ASSERT_TRUE(refilled.wait(5000));
    EXPECT_EQ(classTexts(classTree()), QStringList{QStringLiteral("所有名片")});
    expectCopyMatchesEngine(dm);
}

} // namespace
