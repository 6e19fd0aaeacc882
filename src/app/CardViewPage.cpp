/*
 * Runs the card view tab for the card list's current row. The notes dataset tblNote is tied to
 * that list as its master, matching ID to Card_ID, so the notes follow the selected card.
 * setEditMode switches the boxes, the memo, the notes grid, the note buttons and the class picker
 * button together between read-only and editable. Edit, save and cancel move the card list in and
 * out of editing and then set the mode. The class picker is attached later by the main window and
 * only drops down or takes a pick once it is set.
 */
#include "CardViewPage.h"

#include "ClassPicker.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DBMemo.h"
#include "DesktopShell.h"
#include "ErrorDisplay.h"
#include "MessageBoxes.h"
#include "SqlDataset.h"
#include "TTreeUtils.h"
#include "TfrmCardQrCode.h"

#include <QPushButton>
#include <QToolButton>

namespace zanvoro {

CardViewPage::CardViewPage(DbConnection& connection, SqlDataset* cardList, QWidget* parent)
    : QWidget(parent)
    , tblNote(new SqlDataset(connection, this))
    , m_connection(connection)
    , m_cardList(cardList)
    , m_refreshList([cardList] { cardList->refresh(); }) {
    tblNote->setObjectName(QStringLiteral("tblNote"));
    tblNote->setTable(QStringLiteral("NoteCard"));
    tblNote->setMasterLink(cardList, QStringLiteral("ID"), QStringLiteral("Card_ID"));
    buildPage();
    connect(btnQrCode, &QPushButton::clicked, this, &CardViewPage::btnQrCodeClick);
    connect(RzBtnCardEdit, &QPushButton::clicked, this, &CardViewPage::RzBtnCardEditClick);
    connect(RzBtnCardSave, &QPushButton::clicked, this, &CardViewPage::RzBtnCardSaveClick);
    connect(RzBtnCardCancel, &QPushButton::clicked, this, &CardViewPage::RzBtnCardCancelClick);
    connect(RzBtnNoteNew, &QPushButton::clicked, this, &CardViewPage::RzBtnNoteNewClick);
    connect(RzBtnNoteEdit, &QPushButton::clicked, this, &CardViewPage::RzBtnNoteEditClick);
    connect(RzBtnNoteDel, &QPushButton::clicked, this, &CardViewPage::RzBtnNoteDelClick);
    connect(btn1, &QToolButton::clicked, this, &CardViewPage::btn1Click);
    connect(btn2, &QToolButton::clicked, this, &CardViewPage::btn2Click);
    // Called last, once buildPage has made every widget it touches; the page starts read-only.
    setEditMode(false);
}

void CardViewPage::openNotes() {
    if (!tblNote->isActive())
        tblNote->open();
}

void CardViewPage::attachPicker(QToolButton* button, ClassPicker* picker, DBEdit* className,
                                DBEdit* classId) {
    m_pickerButton = button;
    m_pickerTree = picker;
    m_className = className;
    m_classId = classId;
    // The button leaves the focus where it is, so that a pick returns it to the card's box.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, &CardViewPage::btn3Click);
    connect(picker, &ClassPicker::picked, this, &CardViewPage::classPicked);
    // The picker may be attached after the constructor, so its button takes the current mode here.
    button->setEnabled(m_editMode);
}

QList<DBEdit*> CardViewPage::boxes() const {
    // The nine boxes, Name through Address; setEditMode walks them all.
    return {dbedt1, dbedt2, dbedt3, dbedt4, dbedt5, dbedt6, dbedt7, dbedt8, dbedt9};
}

void CardViewPage::setEditMode(bool editMode) {
    m_editMode = editMode;
    for (DBEdit* box : boxes())
        box->setReadOnly(!editMode);
    dbmmo1->setReadOnly(!editMode);
    DBGridNote->setEditable(editMode);
    for (QPushButton* button : {RzBtnNoteNew, RzBtnNoteEdit, RzBtnNoteDel})
        button->setEnabled(editMode);
    if (m_pickerButton)
        m_pickerButton->setEnabled(editMode);
    RzBtnCardEdit->setEnabled(!editMode);
    btnQrCode->setEnabled(!editMode); // the code shows the card as stored
    RzBtnCardSave->setEnabled(editMode);
    RzBtnCardCancel->setEnabled(editMode);
}

void CardViewPage::RzBtnCardEditClick() {
    ErrorDisplay::guard([this] {
        // With no card there is nothing to edit; a blank row would be stored without a number.
        if (!m_cardList->isActive() || m_cardList->isEmpty())
            return;
        // edit() comes before the mode change, so a failing edit leaves the page read-only.
        m_cardList->edit();
        setEditMode(true);
    });
}

void CardViewPage::btnQrCodeClick() {
    ErrorDisplay::guard([this] {
        if (!m_cardList->isActive() || m_cardList->isEmpty())
            return;
        // The ID field's text is read as a number; text that is not one gives 0.
        const qint64 card = m_cardList->fieldByName(QStringLiteral("ID")).asString().toLongLong();
        TfrmCardQrCode window(m_connection, card, this);
        window.exec();
    });
}

void CardViewPage::RzBtnCardSaveClick() {
    ErrorDisplay::guard([this] {
        if (m_cardList->isActive()) {
            // If post throws, the lines after it in the lambda are skipped and the page stays in
            // edit mode, so the changes can be corrected or cancelled.
            m_cardList->post();
            m_refreshList();
        }
        setEditMode(false);
    });
}

void CardViewPage::RzBtnCardCancelClick() {
    ErrorDisplay::guard([this] {
        if (m_cardList->isActive()) {
            m_cardList->cancel();
            m_refreshList();
        }
        // The page leaves edit mode even when the card list is not open.
        setEditMode(false);
    });
}

void CardViewPage::RzBtnNoteNewClick() {
    ErrorDisplay::guard([this] {
        tblNote->append();
        DBGridNote->setFocus();
        // The new note's row becomes the grid's current cell, at its first column, so typing
        // starts there.
        DBGridNote->setCurrentIndex(DBGridNote->model()->index(tblNote->currentRow(), 0));
    });
}

void CardViewPage::RzBtnNoteEditClick() {
    ErrorDisplay::guard([this] {
        if (tblNote->isEmpty())
            tblNote->append(); // a card without notes starts a new one
        else
            tblNote->edit();
        DBGridNote->setFocus();
    });
}

void CardViewPage::RzBtnNoteDelClick() {
    ErrorDisplay::guard([this] { tblNote->remove(); });
}

void CardViewPage::openAddress(const QString& address, const QString& prefix, const QString& missing) {
    // An empty address or the placeholder "无" counts as none and shows the error instead of
    // opening anything.
    if (address.isEmpty() || address == QStringLiteral("无")) {
        MessageBoxes::show(this, missing, QStringLiteral("错误"), QMessageBox::Critical);
        return;
    }
    DesktopShell::open(prefix + address);
}

void CardViewPage::btn1Click() {
    // The e-mail box is opened with the Mailto: prefix; the home page box in btn2 is opened with
    // no prefix.
    openAddress(dbedt7->text(), QStringLiteral("Mailto:"), QStringLiteral("没有E-mail地址！"));
}

void CardViewPage::btn2Click() {
    openAddress(dbedt8->text(), QString(), QStringLiteral("没有主页地址！无法访问！"));
}

void CardViewPage::btn3Click() {
    if (!m_pickerTree || !m_pickerTree->binding())
        return;
    ErrorDisplay::guard([this] {
        // The tree is filled again before each drop-down, so it shows the classes as they are now.
        m_pickerTree->binding()->FillTree();
        m_pickerTree->dropDownUnder(m_className, 180);
    });
}

void CardViewPage::tvDeptExit() {
    if (m_pickerTree)
        m_pickerTree->hide();
}

void CardViewPage::tvDeptDblClick() {
    if (m_pickerTree)
        m_pickerTree->pickSelected();
}

void CardViewPage::classPicked(const QString& name, int key) {
    ErrorDisplay::guard([this, &name, key] {
        // Only a card being edited takes the class; otherwise the pick is only shown.
        const auto state = m_cardList->state();
        // In Edit or Insert the name and key are written to the card's ClassName and Class fields,
        // which a save then posts.
        if (state == SqlDataset::State::Edit || state == SqlDataset::State::Insert) {
            m_cardList->fieldByName(QStringLiteral("ClassName")).setValue(name);
            m_cardList->fieldByName(QStringLiteral("Class")).setValue(key);
        } else {
            // Otherwise only the two boxes show the pick, and the card itself is unchanged.
            m_className->showText(name);
            m_classId->showText(QString::number(key));
        }
    });
}

} // namespace zanvoro
