/*
 * Tests the one-step undo of the main window. Each case in the first test does a destructive
 * action on cards and checks that the dumped tables changed and the undo button came on. It then
 * presses Ctrl+Z and expects the same tables, the same class tree and the removed name back in the
 * grid, with the button off again. The other tests check that only the latest action is kept, and
 * that a restore or an initialisation drops it. SetUp runs before every test and gives card 4 a
 * mobile number and a note.
 */
#include "CardMerge.h"
#include "DBGrid.h"
#include "DatabaseBackup.h"
#include "FileDialogs.h"
#include "MainWindowFixture.h"
#include "MessageBoxes.h"
#include "SqlDataset.h"
#include "TableDump.h"
#include "TreeFillNotifier.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>

using namespace zanvoro;

namespace {

// 撤销 (and Ctrl+Z) after each destructive action on cards, driven through the main window.
class Undo : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        FileDialogs::setScripted(true);
        // A number and a second note, so that an import can match a card and a card carries notes.
        run(QStringLiteral("update NameCard set Mobile = '13800000000' where ID = 4"));
        run(QStringLiteral("insert into NoteCard values (4, '2026-02-01 08:30:00', '赵六 note')"));
    }

    // Every test compares two of these snapshots to decide whether the database was changed or put
    // back exactly.
    QStringList tables() { return test::tableDump(dm.conn.database()); }

    // The classes the main window's tree shows.
    QStringList classNames() const {
        QStringList names;
        for (QTreeWidgetItemIterator it(classTree()); *it; ++it)
            names.append((*it)->text(0));
        return names;
    }

    // Ctrl+Z in the card grid, the main window active again (as it is once a dialog has closed).
    void pressCtrlZ() {
        // The key press reaches the grid's shortcut only when the main window is active, which is
        // not the case right after a scripted dialog.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        cardGrid()->setFocus();
        QTest::keyClick(cardGrid(), Qt::Key_Z, Qt::ControlModifier);
    }
};

// The undo button must be off before each case, which holds only if the previous case's undo
// emptied the history.
TEST_F(Undo, PutsBackExactlyWhatEachActionChanged) {
    struct Case {
        const char* what;
        std::function<void()> act;
        QString shownAgain; // a name the grid shows again after the undo ("": none to look for)
    };
    const std::vector<Case> cases{
        {"删除名片, a card with two notes",
         [this] {
             // Row 0 is selected and the confirmation box is answered with Yes before the toolbar
             // command runs, so the delete goes through without user input.
             cardList()->moveTo(0);
             MessageBoxes::setNextAnswer(QMessageBox::Yes);
             click("itmDeleteCard");
         },
         QStringLiteral("张三")},
        {"the grid's Ctrl+Delete",
         [this] {
             cardList()->moveTo(3);
             // The Ctrl+Delete path is answered with Ok rather than Yes, the answer its
             // confirmation box expects.
             MessageBoxes::setNextAnswer(QMessageBox::Ok);
             QTest::keyClick(cardGrid(), Qt::Key_Delete, Qt::ControlModifier);
         },
         QStringLiteral("赵六")},
        {"a class deleted with two levels of classes below it",
         [this] { deleteClass(QStringLiteral("公司")); }, QString()},
        {"a merge: fields, class and notes moved to the kept card, the other card removed",
         [this] {
             // The merge is called directly on the connection rather than through a dialog, yet
             // the case still expects the undo button to be on afterwards.
             MergeChoice choice = CardMerge::proposal(dm.conn, {1, 3});
             choice.fields.company = QStringLiteral("合并后的公司");
             choice.classId = 5;
             CardMerge::merge(dm.conn, {1, 3}, choice);
         },
         QString()},
        {"a vCard import that adds a card in new classes with notes and updates another, both keeping a "
         "phone's UID",
         [this] {
             // The first vCard is a new card whose CATEGORIES path creates two new classes and
             // whose X-ZANVORO-NOTE adds a dated note. The second one matches card 4 by its mobile
             // number and brings a new ORG.
             importVCards("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:钱八\r\nCATEGORIES:新客户/北京\r\n"
                          "X-ZANVORO-NOTE;DATE=20240501T093000:初次拜访\r\nUID:phone-0001\r\nEND:VCARD\r\n"
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:赵六\r\nTEL;TYPE=cell:13800000000\r\n"
                          "ORG:新公司\r\nUID:phone-0002\r\nEND:VCARD\r\n");
         },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = tables();
        const QStringList classesBefore = classNames();
        ASSERT_FALSE(the<QToolButton>("itmUndo")->isEnabled());
        c.act();
        // This guards against an action that did nothing, in which case the equality after the
        // undo would pass without proving anything.
        ASSERT_NE(tables(), before);
        ASSERT_TRUE(the<QToolButton>("itmUndo")->isEnabled());
        if (!c.shownAgain.isEmpty()) {
            ASSERT_FALSE(gridNames().contains(c.shownAgain));
        }

        // The spy is made before the key press, so a tree refill that is emitted during pressCtrlZ
        // is still counted. The check after it accepts either a signal already seen or one that
        // arrives within 5 s.
        QSignalSpy filled(TreeFillNotifier::of(classTree()), &TreeFillNotifier::treeFilled);
        pressCtrlZ();
        EXPECT_EQ(tables(), before);
        EXPECT_FALSE(the<QToolButton>("itmUndo")->isEnabled());
        ASSERT_TRUE(filled.count() > 0 || filled.wait(5000));
        EXPECT_EQ(classNames(), classesBefore);
        if (!c.shownAgain.isEmpty()) {
            EXPECT_TRUE(gridNames().contains(c.shownAgain));
        }
        // The history now holds nothing, so a second undo must leave the restored tables
        // untouched.
        pressCtrlZ(); // nothing more to undo
        EXPECT_EQ(tables(), before);
    }
}

// Deleting row 0 twice removes two different cards, because the first delete shifts the rows. The
// undo must give back only the second card: afterFirst equals the result, before does not, and the
// button goes off.
TEST_F(Undo, TheCommandUndoesTheLastActionOnly) {
    const QStringList before = tables();
    cardList()->moveTo(0);
    MessageBoxes::setNextAnswer(QMessageBox::Yes);
    click("itmDeleteCard");
    const QStringList afterFirst = tables();
    cardList()->moveTo(0);
    MessageBoxes::setNextAnswer(QMessageBox::Yes);
    click("itmDeleteCard");
    click("itmUndo");
    EXPECT_EQ(tables(), afterFirst);
    EXPECT_FALSE(the<QToolButton>("itmUndo")->isEnabled());
    EXPECT_NE(tables(), before);
}

TEST_F(Undo, IsNoLongerOfferedAfterARestoreOrAnInitialisation) {
    // A copy of the database as it was at set-up, to restore from in the first round.
    const QString archive = dir.file(QStringLiteral("cards.KX"));
    DatabaseBackup::copy(dm.databasePath(), archive);
    const std::vector<std::pair<const char*, std::function<void()>>> replacements{
        {"a restore", [this, &archive] { restoreFrom(archive); }},
        {"an initialisation", [this] { initialise(); }},
    };
    for (const auto& [what, replace] : replacements) {
        SCOPED_TRACE(what);
        // Each round adds card 20 in class 0, finds it by quick search and deletes it, so there is
        // an undo step for the replacement to clear.
        run(QStringLiteral(
            "insert into NameCard (ID, Name, Class, ClassName) values (20, '孙九', 0, '所有名片')"));
        main->QuickSearch(QStringLiteral("Name"), QStringLiteral("孙九"));
        waitForQuickSearch();
        MessageBoxes::setNextAnswer(QMessageBox::Yes);
        click("itmDeleteCard");
        ASSERT_TRUE(the<QToolButton>("itmUndo")->isEnabled());
        replace();
        const QStringList replaced = tables();
        EXPECT_FALSE(the<QToolButton>("itmUndo")->isEnabled());
        // The history itself is checked as well as the button, so a disabled button over a live
        // history would fail here.
        EXPECT_FALSE(dm.undo.canUndo());
        pressCtrlZ();
        EXPECT_EQ(tables(), replaced);
    }
}

} // namespace
