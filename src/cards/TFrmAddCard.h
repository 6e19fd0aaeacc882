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

// The new-card dialog: the user types a card, may pick its class from a drop-down class tree, and
// stores it under the next card number, either closing the dialog ("保存退出") or going on with an
// empty one ("保存继续").
class TFrmAddCard : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAddCard(TDM& dm, QWidget* parent = nullptr);
    ~TFrmAddCard() override;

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

    void buildWindow();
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

    TDM& m_dm;
    DbConnection& m_connection;
};

} // namespace zanvoro
