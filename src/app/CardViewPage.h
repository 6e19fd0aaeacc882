#pragma once

#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace zanvoro {

class ClassPicker;
class DBEdit;
class DBGrid;
class DBMemo;
class DBText;
class DbConnection;
class SqlDataset;

// The tab "视图显示": the current card of the card list drawn as a business card, in labelled
// boxes, with its remark and its dated notes; and the edit mode in which all of them (and the
// card's class, through the class picker of the main window) can be changed.
class CardViewPage : public QWidget {
    Q_OBJECT
public:
    CardViewPage(DbConnection& connection, SqlDataset* cardList, QWidget* parent = nullptr);

    // The class picker lives in the main window's tab row; the page drives it.
    void attachPicker(QToolButton* button, ClassPicker* picker, DBEdit* className, DBEdit* classId);
    bool isEditMode() const { return m_editMode; }
    // How the card list is read again after a save or a cancel (by default, its refresh).
    void setListRefresh(std::function<void()> refresh) { m_refreshList = std::move(refresh); }

    // Opens the notes of the card list's current card, unless they are open already.
    void openNotes();

    // Starts editing the current card (编辑名片, also the main window's 编辑名片 command).
    void RzBtnCardEditClick();

private:
    void RzBtnCardSaveClick();
    // Shows the current card as a QR code.
    void btnQrCodeClick();
    void RzBtnCardCancelClick();
    void RzBtnNoteNewClick();
    void RzBtnNoteEditClick();
    void RzBtnNoteDelClick();
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void tvDeptExit();
    void tvDeptDblClick();

    void buildPage();
    QWidget* buildCard();
    QWidget* buildInfo();
    QWidget* buildOther();
    QList<DBEdit*> boxes() const;
    void setEditMode(bool editMode);
    void classPicked(const QString& name, int key);
    // Puts the title to the right of the name as drawn.
    void placeTitle();
    void openAddress(const QString& address, const QString& prefix, const QString& missing);

    SqlDataset* tblNote = nullptr;

    QGroupBox* grpCard = nullptr;
    QLabel* cardPicture = nullptr;
    DBText* dbtxtName = nullptr;
    DBText* dbtxtPost = nullptr;
    DBText* dbtxtCompany = nullptr;
    DBText* dbtxtAddress = nullptr;
    DBText* dbtxtTelephone = nullptr;
    DBText* dbtxtMobile = nullptr;
    DBText* dbtxtEmail = nullptr;
    DBText* dbtxtFax = nullptr;
    DBText* dbtxtHttp = nullptr;
    DBText* dbtxtZip = nullptr;

    QGroupBox* grpInfo = nullptr;
    DBEdit* dbedt1 = nullptr; // Name
    DBEdit* dbedt2 = nullptr; // Post
    DBEdit* dbedt3 = nullptr; // Company
    DBEdit* dbedt4 = nullptr; // Telephone
    DBEdit* dbedt5 = nullptr; // Mobile
    DBEdit* dbedt6 = nullptr; // Fax
    DBEdit* dbedt7 = nullptr; // Email
    DBEdit* dbedt8 = nullptr; // Http
    DBEdit* dbedt9 = nullptr; // Address
    QToolButton* btn1 = nullptr;
    QToolButton* btn2 = nullptr;

    DBMemo* dbmmo1 = nullptr;
    DBGrid* DBGridNote = nullptr;
    QPushButton* RzBtnNoteNew = nullptr;
    QPushButton* RzBtnNoteEdit = nullptr;
    QPushButton* RzBtnNoteDel = nullptr;
    QPushButton* btnQrCode = nullptr;
    QPushButton* RzBtnCardEdit = nullptr;
    QPushButton* RzBtnCardSave = nullptr;
    QPushButton* RzBtnCardCancel = nullptr;

    DbConnection& m_connection;
    SqlDataset* m_cardList;
    std::function<void()> m_refreshList;
    bool m_editMode = false;
    QToolButton* m_pickerButton = nullptr;
    ClassPicker* m_pickerTree = nullptr;
    DBEdit* m_className = nullptr;
    DBEdit* m_classId = nullptr;
};

} // namespace zanvoro
