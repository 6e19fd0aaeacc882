#pragma once

#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace zanvoro {

class ClassPicker;
class DbConnection;
class TDM;
class TTreeUtils;
struct CardRecord;
struct ScannedCard;

// The new-card dialog: the user types a card, may pick its class from a drop-down class tree, and
// stores it under the next card number, either closing the dialog ("保存退出") or going on with an
// empty one ("保存继续").
//
// Opened with a card read from a picture, it shows the fields as read and the picture beside them,
// for the user to check and correct; then "保存继续" stores the card and closes the dialog so that
// the next picture follows, "保存退出" stores it and ends the scanning (endsScanning), and "关  闭"
// skips the picture without storing anything.
class TFrmAddCard : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAddCard(TDM& dm, QWidget* parent = nullptr);
    TFrmAddCard(TDM& dm, const ScannedCard& scanned, QWidget* parent = nullptr);
    ~TFrmAddCard() override;

    // Whether the user stored the scanned card with "保存退出": the pictures after it are not read.
    bool endsScanning() const { return m_endsScanning; }

    std::unique_ptr<TTreeUtils> ClassTree;
    int ClassID = 0; // key of the chosen class; 0 is the root, no class

    // Stores the card shown under the next card number; raises DbError, storing nothing.
    void SaveCard();

private:
    void btn1Click();
    void tvDeptExit();
    void tvDeptDblClick();
    void RzBitBtn2Click();
    void RzBitBtn1Click();
    void RzBtnAllClick();

    void ClearFields();
    bool CheckFields();
    // The memo's lines joined with carriage return and line feed.
    QString memoText() const;

    // Puts a card's fields into the controls; the class stays unchosen.
    void fillFields(const CardRecord& card);

    void buildWindow();
    // The picture read, scaled, in a panel to the right of the fields; the window grows for it.
    void buildPicturePanel(const ScannedCard& scanned);
    void FormCreate();
    void FormClose();

    QLabel* imgBanner = nullptr;
    QGroupBox* grp1 = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtPost = nullptr;
    QLineEdit* edtCompany = nullptr;
    QLineEdit* edtTel = nullptr;
    QLineEdit* edtMobile = nullptr;
    QLineEdit* edtFax = nullptr;
    QLineEdit* edtEmail = nullptr;
    QLineEdit* edtHttp = nullptr;
    QLineEdit* edtAddress = nullptr;
    QLineEdit* edtZip = nullptr;
    QLineEdit* edtClass = nullptr;
    QToolButton* btn1 = nullptr;
    QPlainTextEdit* mmo1 = nullptr;
    QPushButton* RzBitBtn2 = nullptr; // 保存继续
    QPushButton* RzBitBtn1 = nullptr; // 保存退出
    QPushButton* RzBtnAll = nullptr;  // 重  填
    QPushButton* RzBtnClose = nullptr;
    ClassPicker* tvDept = nullptr;
    QGroupBox* grpScan = nullptr; // the picture beside a scanned card
    QLabel* imgScan = nullptr;    //
    QLabel* lblScan = nullptr;    // its file name and place among the pictures

    TDM& m_dm;
    DbConnection& m_connection;
    bool m_scanned = false;
    bool m_endsScanning = false;
};

} // namespace zanvoro
