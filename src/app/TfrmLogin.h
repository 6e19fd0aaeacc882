#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace zanvoro {

class DbConnection;
class SqlDataset;

// The borderless login dialog. It is left only by a correct password (accepted) or by ending the
// program (rejected): "退出", the corner button, and every other request to close.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    // Run when the dialog closes after a correct password, on the dialog's own query qryPwd.
    // An error it raises keeps the dialog open.
    using FirstRunCheck = std::function<void(SqlDataset& qryPwd, QWidget* parent)>;

    TfrmLogin(DbConnection& connection, FirstRunCheck firstRunCheck, QWidget* parent = nullptr);
    ~TfrmLogin() override;

private:
    void RzBtnOkClick();
    void RzBtnExitClick();
    void btnCloseClick();
    void FormClose();

    QLineEdit* edtPwd = nullptr;
    QPushButton* RzBtnOk = nullptr;
    QPushButton* RzBtnExit = nullptr;
    QPushButton* btnClose = nullptr;

    SqlDataset* qryPwd = nullptr;
    FirstRunCheck m_firstRunCheck;
};

} // namespace zanvoro
