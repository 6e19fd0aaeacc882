/*
 * Drives the main window's card view page as a user would: its browse and edit modes, the drawn
 * card and its nine edit boxes, the class picker dropped down from a button, the notes grid of the
 * current card, and the mail and home page buttons. The fixture's helpers type text, open the
 * picker and pick from it, read and set note cells through the grid's model, and read a stored
 * value straight from the database. Each test can therefore check both what the controls show and
 * what the engine holds. Edits go through buttons, keys and command items, the same paths a person
 * uses.
 */
#include "CardViewPage.h"
#include "AppInfo.h"
#include "CardTextCheck.h"
#include "ClassPicker.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DBMemo.h"
#include "DBNavigator.h"
#include "DBText.h"
#include "DesktopShell.h"
#include "MainWindowFixture.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"
#include "SqlDataset.h"
#include "TTreeUtils.h"
#include "TreeFillNotifier.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace zanvoro;
using zanvoro::test::expectCopyMatchesEngine;
using zanvoro::test::MainWindowFixture;

namespace {

// Fixture adding shortcuts to the card view's controls, found by object name in the main window.
class CardView : public MainWindowFixture {
protected:
    CardViewPage* view() const { return cardView(); }
    SqlDataset* cards() const { return cardList(); }
    SqlDataset* notes() const { return the<SqlDataset>("tblNote"); }
    DBEdit* box(const char* name) const { return the<DBEdit>(name); }
    // Lists the nine edit boxes in the order the keyboard-order test expects them.
    QList<DBEdit*> boxes() const {
        QList<DBEdit*> all;
        for (const char* name :
             {"dbedt1", "dbedt2", "dbedt3", "dbedt4", "dbedt5", "dbedt6", "dbedt7", "dbedt8", "dbedt9"})
            all.append(box(name));
        return all;
    }
    QPushButton* button(const char* name) const { return the<QPushButton>(name); }
    DBGrid* noteGrid() const { return the<DBGrid>("DBGridNote"); }

    // Types into a box as the user does.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        // Selecting all first makes the typed text replace the box's contents instead of being
        // inserted; empty text becomes a Delete on that selection.
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else // one key event carrying the whole text, as an input method delivers it
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
    }

    // Runs the given SQL and returns column v of its first row, so each query passed in aliases
    // the wanted value as v.
    QString stored(const QString& sql) {
        SqlDataset query(dm.conn);
        query.setSql(sql);
        query.open();
        return query.fieldByName(QStringLiteral("v")).asString();
    }

    // Reads the text column, index 1, of every row the notes grid shows; column 0 holds the date.
    QStringList noteTexts() const {
        QStringList texts;
        for (int row = 0; row < noteGrid()->model()->rowCount(); ++row)
            texts.append(noteGrid()->model()->index(row, 1).data().toString());
        return texts;
    }

    // Writes through the grid's model at the notes dataset's current row, as an edit in the grid
    // would.
    void setNoteCell(int column, const QString& text) {
        QAbstractItemModel* model = noteGrid()->model();
        model->setData(model->index(notes()->currentRow(), column), text);
    }

    // Drops the picker down with its button and waits for its classes.
    void openPicker() {
        // The spy exists before the click, so a fill signalled during it is still caught; the wait
        // fails after five seconds.
        QSignalSpy filled(TreeFillNotifier::of(picker()), &TreeFillNotifier::treeFilled);
        QTest::mouseClick(the<QToolButton>("btn3"), Qt::LeftButton);
        ASSERT_TRUE(picker()->isVisible());
        ASSERT_TRUE(filled.wait(5000));
    }

    QTreeWidgetItem* pickerNode(const QString& text) const {
        // Returns null unless exactly one node, searched across all levels, carries the text, so
        // an ambiguous or absent class fails the caller's assertion.
        const auto found = picker()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.size() == 1 ? found.first() : nullptr;
    }

    // Picks a class with the mouse: a click on its node, then a double-click on it.
    void pickClass(const QString& text) {
        openPicker();
        QTreeWidgetItem* node = pickerNode(text);
        ASSERT_NE(node, nullptr);
        zanvoro::test::clickNode(picker(), node);
        // The double-click lands at the centre of the node just clicked, so the class picked is
        // the one named.
        QTest::mouseDClick(picker()->viewport(), Qt::LeftButton, {}, picker()->visualItemRect(node).center());
    }
};

} // namespace

TEST_F(CardView, BrowseAndEditModeSetTheControlsAsTheTableSays) {
    // Checks each control against one mode. Boxes, memo and notes grid are writable only in edit
    // mode. The edit button is enabled the reverse of save, cancel and the note buttons. The class
    // name box is disabled and read-only in both modes.
    const auto expectMode = [this](bool edit) {
        for (const DBEdit* shown : boxes())
            EXPECT_EQ(shown->isReadOnly(), !edit);
        EXPECT_EQ(the<DBMemo>("dbmmo1")->isReadOnly(), !edit);
        EXPECT_EQ(noteGrid()->datasetModel()->isEditable(), edit);
        EXPECT_EQ(button("RzBtnCardEdit")->isEnabled(), !edit);
        EXPECT_EQ(button("RzBtnCardSave")->isEnabled(), edit);
        EXPECT_EQ(button("RzBtnCardCancel")->isEnabled(), edit);
        for (const char* note : {"RzBtnNoteNew", "RzBtnNoteEdit", "RzBtnNoteDel"})
            EXPECT_EQ(button(note)->isEnabled(), edit);
        EXPECT_EQ(the<QToolButton>("btn3")->isEnabled(), edit);
        EXPECT_FALSE(the<DBEdit>("dbedtClassName")->isEnabled());
        EXPECT_TRUE(the<DBEdit>("dbedtClassName")->isReadOnly());
    };
    expectMode(false);
    button("RzBtnCardEdit")->click();
    expectMode(true);
    button("RzBtnCardSave")->click();
    expectMode(false);
}

// A note's date column shows its whole date and time, with no "..." in place of the time.
TEST_F(CardView, TheNotesDateColumnFitsAWholeDateAndTime) {
    // A late date and time gives the date column its widest text.
    run(QStringLiteral("insert into NoteCard values (1, '2026-12-28 23:58:58', 'late')"));
    notes()->refresh();
    main->show();
    click("tabView");
    // Lets the shown window finish its layout before the widths are measured.
    QApplication::processEvents();
    DBGrid* grid = noteGrid();
    ASSERT_GE(grid->model()->rowCount(), 3);
    // What the column needs to show its widest date whole (the view's own measure of its cells).
    const int needed = static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(0);
    EXPECT_GE(grid->columnWidth(0), needed);
    // The grid must also leave at least 250 pixels past the row header and the date column for the
    // note text.
    EXPECT_GE(grid->width(), grid->verticalHeader()->width() + grid->columnWidth(0) + 250);
}

TEST_F(CardView, ShowsTheCurrentCardDrawnAndInItsBoxes) {
    // Row 1 is the second card of the list.
    cards()->moveTo(1);
    EXPECT_EQ(the<DBText>("dbtxtName")->text(), QStringLiteral("李四"));
    EXPECT_EQ(the<DBText>("dbtxtCompany")->text(), QStringLiteral("西湖茶业"));
    EXPECT_EQ(box("dbedt1")->text(), QStringLiteral("李四"));
    EXPECT_EQ(box("dbedt3")->text(), QStringLiteral("西湖茶业"));
    EXPECT_EQ(the<DBEdit>("dbedtClassName")->text(), QStringLiteral("客户"));
    EXPECT_EQ(the<QToolButton>("btn1")->toolTip(), QStringLiteral("点击发送邮件"));
    EXPECT_EQ(the<QToolButton>("btn2")->toolTip(), QStringLiteral("点击浏览主页"));
}

TEST_F(CardView, StoringShowsTheNewNameEverywhereAndDroppingBringsTheOldOneBack) {
    button("RzBtnCardEdit")->click();
    type(box("dbedt1"), QStringLiteral("张三丰"));
    button("RzBtnCardSave")->click();
    EXPECT_EQ(stored(QStringLiteral("select Name as v from NameCard where ID = 1")),
              QStringLiteral("张三丰"));
    EXPECT_EQ(the<DBText>("dbtxtName")->text(), QStringLiteral("张三丰"));
    // The list grid shows the new name too, with the edited card still first.
    EXPECT_EQ(gridNames().first(), QStringLiteral("张三丰"));

    button("RzBtnCardEdit")->click();
    type(box("dbedt1"), QStringLiteral("nobody"));
    // The drawn name follows the box before anything is stored.
    EXPECT_EQ(the<DBText>("dbtxtName")->text(), QStringLiteral("nobody"));
    button("RzBtnCardCancel")->click();
    EXPECT_EQ(box("dbedt1")->text(), QStringLiteral("张三丰"));
    EXPECT_EQ(the<DBText>("dbtxtName")->text(), QStringLiteral("张三丰"));
    EXPECT_EQ(stored(QStringLiteral("select Name as v from NameCard where ID = 1")),
              QStringLiteral("张三丰"));
    // After the store and the cancel, the quick search's copy must still answer as the engine
    // does.
    expectCopyMatchesEngine(dm);
    nameSearch()->setText(QStringLiteral("三丰")); // the stored name is found by the quick search
    EXPECT_EQ(gridNames(), QStringList{QStringLiteral("张三丰")});
}

TEST_F(CardView, EditModeBelongsToTheViewNotToOneCard) {
    button("RzBtnCardEdit")->click();
    type(box("dbedt3"), QStringLiteral("新公司"));
    the<QToolButton>("nextButton")->click(); // moving stores the card left
    // The next card is now current and still being edited, so this change is pending, not stored.
    type(box("dbedt3"), QStringLiteral("也改了"));
    button("RzBtnCardCancel")->click(); // drops only what is not stored yet
    EXPECT_EQ(stored(QStringLiteral("select Company as v from NameCard where ID = 1")),
              QStringLiteral("新公司"));
    EXPECT_EQ(stored(QStringLiteral("select Company as v from NameCard where ID = 2")),
              QStringLiteral("西湖茶业"));

    button("RzBtnCardEdit")->click();
    type(box("dbedt3"), QStringLiteral("lost"));
    nameSearch()->setText(QStringLiteral("四")); // a reload drops the pending change, the mode stays
    EXPECT_TRUE(view()->isEditMode());
    // The reload dropped the pending Company, so card 2 is unchanged in the table.
    EXPECT_EQ(stored(QStringLiteral("select Company as v from NameCard where ID = 2")),
              QStringLiteral("西湖茶业"));
    type(box("dbedt3"), QStringLiteral("kept"));
    button("RzBtnCardSave")->click();
    EXPECT_EQ(stored(QStringLiteral("select Company as v from NameCard where ID = 2")),
              QStringLiteral("kept"));
}

TEST_F(CardView, EditingAnEmptyListPutsNothingIntoEditing) {
    nameSearch()->setText(QStringLiteral("nobody"));
    click("itmEditCard");
    // The command still switches to the view's tab, index 1, though there is no card to edit.
    EXPECT_EQ(main->activeTab(), 1);
    EXPECT_FALSE(view()->isEditMode());
    EXPECT_EQ(cards()->state(), SqlDataset::State::Browse);
    // The count stays at the fixture's seven cards, so no card was inserted.
    EXPECT_EQ(count(QStringLiteral("select count(*) from NameCard")), 7);
}

TEST_F(CardView, TheCommandBarEditsAlsoWhenTheViewIsAlreadyInEditMode) {
    click("itmEditCard");
    EXPECT_TRUE(view()->isEditMode());
    // Moving stores the card and leaves the dataset in browse while the view stays in edit mode;
    // the command must then put the dataset back into editing.
    the<QToolButton>("nextButton")->click();
    EXPECT_EQ(cards()->state(), SqlDataset::State::Browse);
    click("itmEditCard");
    EXPECT_EQ(cards()->state(), SqlDataset::State::Edit);
}

TEST_F(CardView, APickedClassIsStoredWithTheCard) {
    cards()->moveTo(4); // O'Brien, no class
    button("RzBtnCardEdit")->click();
    pickClass(QStringLiteral("重要"));
    EXPECT_FALSE(picker()->isVisible());
    EXPECT_EQ(the<DBEdit>("dbedtClassName")->text(), QStringLiteral("重要"));
    button("RzBtnCardSave")->click();
    // The class key and class name are stored together and read back as key/name.
    EXPECT_EQ(stored(QStringLiteral("select Class || '/' || ClassName as v from NameCard where ID = 5")),
              QStringLiteral("4/重要"));

    button("RzBtnCardEdit")->click();
    pickClass(QStringLiteral("所有名片"));
    button("RzBtnCardSave")->click();
    // This class is stored with key 0.
    EXPECT_EQ(stored(QStringLiteral("select Class || '/' || ClassName as v from NameCard where ID = 5")),
              QStringLiteral("0/所有名片"));
}

TEST_F(CardView, ADoubleClickOnBlankSpacePicksTheSelectedClassAndTheFocusGoesBackToTheCard) {
    click("itmEditCard");
    box("dbedt3")->setFocus();
    openPicker();
    // A point near the viewport's bottom-left corner, used as blank space for the double-click.
    QTest::mouseDClick(picker()->viewport(), Qt::LeftButton, {}, {5, picker()->viewport()->height() - 5});
    EXPECT_TRUE(picker()->isVisible()); // nothing selected yet: the picker stays open

    zanvoro::test::clickNode(picker(), pickerNode(QStringLiteral("朋友")));
    QTest::mouseDClick(picker()->viewport(), Qt::LeftButton, {}, {5, picker()->viewport()->height() - 5});
    EXPECT_FALSE(picker()->isVisible());
    EXPECT_EQ(the<DBEdit>("dbedtClassName")->text(), QStringLiteral("朋友"));
    EXPECT_EQ(QApplication::focusWidget(), box("dbedt3")); // not the quick search box
    // The picked class's key reaches the current card's Class field.
    EXPECT_EQ(cardList()->fieldByName(QStringLiteral("Class")).asInteger(), 5);
}

TEST_F(CardView, ThePickerStaysOpenWhileAnotherWindowIsActiveAndClosesWhenTheFocusMovesOn) {
    button("RzBtnCardEdit")->click();
    openPicker();
    QWidget other;
    other.show();
    other.activateWindow();
    // Activating another window must leave the picker open.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(picker()->isVisible());

    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    EXPECT_TRUE(picker()->isVisible());
    // A click into another box of the main window moves the focus and closes the picker.
    QTest::mouseClick(box("dbedt2"), Qt::LeftButton);
    EXPECT_FALSE(picker()->isVisible());
}

TEST_F(CardView, AClassPickedForACardNotBeingEditedIsOnlyShown) {
    button("RzBtnCardEdit")->click();
    the<QToolButton>("nextButton")->click(); // now on 李四, not being edited
    pickClass(QStringLiteral("朋友"));
    EXPECT_EQ(the<DBEdit>("dbedtClassName")->text(), QStringLiteral("朋友"));
    the<QToolButton>("nextButton")->click();
    the<QToolButton>("priorButton")->click();
    // Moving away and back reloads the card, which shows its stored class again; the table
    // confirms nothing was written.
    EXPECT_EQ(the<DBEdit>("dbedtClassName")->text(), QStringLiteral("客户"));
    EXPECT_EQ(stored(QStringLiteral("select ClassName as v from NameCard where ID = 2")),
              QStringLiteral("客户"));
}

TEST_F(CardView, NotesFollowTheCurrentCardAndNewOnesGetItsNumber) {
    EXPECT_EQ(noteTexts(), QStringList({QStringLiteral("张三 note"), QStringLiteral("张三 again")}));
    cards()->moveTo(3); // 赵六 has none
    EXPECT_TRUE(noteTexts().isEmpty());

    button("RzBtnCardEdit")->click();
    button("RzBtnNoteNew")->click();
    setNoteCell(1, QStringLiteral("met at the fair"));
    cards()->moveTo(0); // the note is stored when the current card changes
    // The card at row 0 shows its own two notes again.
    EXPECT_EQ(noteTexts().size(), 2);
    cards()->moveTo(3);
    EXPECT_EQ(noteTexts(), QStringList{QStringLiteral("met at the fair")});
    // The card at row 3 has ID 4, the key the new note was stored with.
    EXPECT_EQ(count(QStringLiteral("select count(*) from NoteCard where Card_ID = 4")), 1);
}

TEST_F(CardView, AnUntouchedNewNoteIsDroppedAndDeleteRemovesTheCurrentNote) {
    button("RzBtnCardEdit")->click();
    button("RzBtnNoteNew")->click();
    // The card's two notes plus the new blank row.
    EXPECT_EQ(noteGrid()->model()->rowCount(), 3);
    button("RzBtnCardSave")->setFocus(); // the focus leaves the grid
    // The untouched row is dropped without being stored, so the table keeps its three notes.
    EXPECT_EQ(noteGrid()->model()->rowCount(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from NoteCard")), 3);

    // Deletes the current note, the first of the card's two.
    button("RzBtnNoteDel")->click();
    EXPECT_EQ(noteTexts(), QStringList{QStringLiteral("张三 again")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from NoteCard")), 2);
}

TEST_F(CardView, NoteErrorsGoToTheGeneralErrorDisplay) {
    cards()->moveTo(3);
    button("RzBtnCardEdit")->click();
    button("RzBtnNoteDel")->click();
    // Deleting with no notes goes to the general error box, carrying the dataset's own message.
    EXPECT_EQ(test::oneBoxShown().text, QStringLiteral("Cannot perform this operation on an empty dataset."));

    button("RzBtnNoteEdit")->click(); // a card without notes starts a new one
    EXPECT_EQ(notes()->state(), SqlDataset::State::Insert);
    setNoteCell(0, QStringLiteral("not a date"));
    // The date that cannot be read adds a second box to the one recorded before.
    EXPECT_EQ(MessageBoxes::shown().size(), 2);
    EXPECT_EQ(notes()->state(), SqlDataset::State::Insert); // the row stays in editing
}

TEST_F(CardView, TheMailAndHomePageButtonsHandTheAddressToTheShell) {
    DesktopShell::setScripted(true);
    button("RzBtnCardEdit")->click();
    // Each case gives the text typed into the mail box, the shell request expected (none if empty)
    // and the message expected (none if empty).
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {QStringLiteral("无"), QString(), QStringLiteral("没有E-mail地址！")},
        {QString(), QString(), QStringLiteral("没有E-mail地址！")},
        {QStringLiteral(" 无"), QStringLiteral("open Mailto: 无"), QString()},
        {QStringLiteral("a@b.cn"), QStringLiteral("open Mailto:a@b.cn"), QString()},
    };
    for (const auto& [address, request, message] : cases) {
        MessageBoxes::clearShown();
        DesktopShell::setScripted(true);
        // Typing another text first makes the box change even when the case's address is empty.
        type(box("dbedt7"), QStringLiteral("x"));
        type(box("dbedt7"), address);
        the<QToolButton>("btn1")->click();
        EXPECT_EQ(DesktopShell::requests(), request.isEmpty() ? QStringList() : QStringList{request});
        EXPECT_EQ(MessageBoxes::shown().isEmpty() ? QString() : MessageBoxes::shown().first().text, message);
    }
    MessageBoxes::clearShown();
    type(box("dbedt8"), QStringLiteral("无"));
    the<QToolButton>("btn2")->click();
    // The same text that the first mail case refuses makes the home page button show an error box
    // with its own caption.
    const ShownMessage& shownBox = test::oneBoxShown();
    EXPECT_EQ(shownBox.text, QStringLiteral("没有主页地址！无法访问！"));
    EXPECT_EQ(shownBox.caption, QStringLiteral("错误"));
    DesktopShell::setScripted(true);
    type(box("dbedt8"), QStringLiteral("www.example.cn"));
    the<QToolButton>("btn2")->click();
    EXPECT_EQ(DesktopShell::requests(), QStringList{QStringLiteral("open www.example.cn")});
}

TEST_F(CardView, AValueTheEngineRefusesKeepsTheViewInEditModeWithTheChangePending) {
    // The trigger makes the engine abort any update that sets the name to 'bad'.
    run(QStringLiteral("create trigger refuse before update on NameCard when new.Name = 'bad'"
                       " begin select raise(abort, 'name refused'); end"));
    button("RzBtnCardEdit")->click();
    type(box("dbedt1"), QStringLiteral("bad"));
    button("RzBtnCardSave")->click();
    // The engine's message is shown with a full stop added.
    EXPECT_EQ(test::oneBoxShown().text, QStringLiteral("name refused."));
    EXPECT_TRUE(view()->isEditMode());
    EXPECT_EQ(cards()->state(), SqlDataset::State::Edit);
    EXPECT_EQ(box("dbedt1")->text(), QStringLiteral("bad"));
}

TEST_F(CardView, TheNineBoxesAreInKeyboardOrder) {
    const QList<DBEdit*> inOrder = boxes();
    for (int i = 0; i + 1 < inOrder.size(); ++i)
        EXPECT_EQ(inOrder.at(i)->nextInFocusChain(), inOrder.at(i + 1)) << i;
}

TEST_F(CardView, AnExistingNoteIsEditedInPlaceAndCtrlDeleteAsksFirst) {
    QTest::keyClick(noteGrid(), Qt::Key_Delete, Qt::ControlModifier); // browse mode: nothing
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());

    button("RzBtnCardEdit")->click();
    notes()->moveTo(1);
    button("RzBtnNoteEdit")->click();
    setNoteCell(1, QStringLiteral("张三 changed"));
    notes()->moveTo(0); // leaving the row stores it
    EXPECT_EQ(count(QStringLiteral("select count(*) from NoteCard where Note_Txt = '张三 changed'")), 1);

    // The scripted answer confirms the question Ctrl+Delete asks; the current note, the first row,
    // is then deleted.
    MessageBoxes::setNextAnswer(QMessageBox::Ok);
    QTest::keyClick(noteGrid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(test::oneBoxShown().text, QStringLiteral("Delete record?"));
    EXPECT_EQ(noteTexts(), QStringList{QStringLiteral("张三 changed")});
}

namespace {

// Types into whatever has the focus, key by key, as the user does.
void typeKeys(const QString& text) {
    // Each character is sent as one key click of its Latin-1 value.
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

} // namespace

TEST_F(CardView, ADateTypedIntoTheNotesGridThatCannotBeReadIsShownAndTheNewNoteStays) {
    click("itmEditCard");
    button("RzBtnNoteNew")->click(); // the grid has the focus on the new row's date
    typeKeys(QStringLiteral("abc"));
    // Tab leaves the date cell, which makes the grid read the typed text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // QTRY_COMPARE keeps processing events until the box is recorded or its timeout passes.
    QTRY_COMPARE(MessageBoxes::shown().size(), 1);
    EXPECT_EQ(MessageBoxes::shown().first().caption, appTitle());
    EXPECT_EQ(notes()->state(), SqlDataset::State::Insert); // the row stays in editing
    EXPECT_EQ(noteGrid()->model()->rowCount(), 3);
    EXPECT_EQ(noteGrid()->currentIndex().column(), 0);
    const auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr); // the date opens again as typed, to be corrected
    EXPECT_EQ(editor->text(), QStringLiteral("abc"));
    // Nothing was stored: the table keeps its three notes.
    EXPECT_EQ(count(QStringLiteral("select count(*) from NoteCard")), 3);
}

TEST_F(CardView, TheNotesGridHasOneCurrentRowWhateverTheMouseDid) {
    click("itmEditCard");
    button("RzBtnNoteNew")->click();
    DBGrid* grid = noteGrid();
    // Clicks the first row's text cell while the new row is current.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 1)).center());
    EXPECT_EQ(notes()->currentRow(), 0);
    const QModelIndexList selected = grid->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), 0);
    // The row header marks the current row with an arrow.
    EXPECT_EQ(grid->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("▶"));
    // The delete acts on the row the click made current, removing the first note.
    button("RzBtnNoteDel")->click();
    EXPECT_EQ(noteTexts(), QStringList{QStringLiteral("张三 again")});
}

TEST_F(CardView, TheNotesGridShowsBothColumnsAndSeveralRows) {
    click("itmEditCard");
    DBGrid* grid = noteGrid();
    // A maximum of zero means there is no horizontal scrolling, so both columns fit.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    // At least three rows of default height fit in view.
    EXPECT_GE(grid->viewport()->height(), 3 * grid->verticalHeader()->defaultSectionSize());
}

TEST_F(CardView, TheDrawnCardCutsALongValueAtACharacterAndTheTitleFollowsTheName) {
    const QString email = QStringLiteral("zhangwei@xingchen-technology-consulting.example.com");
    // A long name and post, and an address too long for its label on the drawn card.
    run(QStringLiteral("update NameCard set Name = '欧阳长名字先生', Post = '高级工程师', Email = '") +
        email + QStringLiteral("' where ID = 1"));
    cards()->refresh();
    click("tabView");
    const QString shown = the<DBText>("dbtxtEmail")->text();
    // A cut value ends in the ellipsis character U+2026.
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Without the ellipsis, what is shown is a prefix of the address, so the cut falls at a whole
    // character.
    EXPECT_TRUE(email.startsWith(shown.chopped(1)));
    EXPECT_LT(the<DBText>("dbtxtEmail")->geometry().right(), 158); // the label of the right half
    // The post title starts right of the name and ends within the card picture.
    EXPECT_GT(the<DBText>("dbtxtPost")->x(), the<DBText>("dbtxtName")->geometry().right());
    EXPECT_LE(the<DBText>("dbtxtPost")->geometry().right(), the<QLabel>("cardPicture")->width());
}

TEST_F(CardView, TextSetByAnAssistiveToolIsStoredLikeTypedText) {
    box("dbedt3")->setText(QStringLiteral("只看不改")); // browse mode: the box is read-only
    // The read-only box refuses the text and keeps the stored company.
    EXPECT_EQ(box("dbedt3")->text(), QStringLiteral("东方电子"));
    click("itmEditCard");
    box("dbedt3")->setText(QStringLiteral("南山电子")); // what a screen reader's "set text" does
    button("RzBtnCardSave")->click();
    EXPECT_EQ(stored(QStringLiteral("select Company as v from NameCard where ID = 1")),
              QStringLiteral("南山电子"));
}
