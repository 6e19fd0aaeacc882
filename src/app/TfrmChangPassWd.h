#pragma once

#include <QDialog>
#include <QMessageBox>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zanvoro {

class SqlDataset;
class TDM;

// Replaces the login password: the current one once, the new one twice. It stays open after every
// attempt and is left with "关  闭" (rejected) or the close box; the caller has nothing to do after.
class TfrmChangPassWd : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChangPassWd(TDM& dm, QWidget* parent = nullptr);
    ~TfrmChangPassWd() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void RzBtnAllClick();
    void FormShow();
    // Shows a refusal and moves the focus to the edit concerned.
    void refuse(const QString& text, const QString& caption, QMessageBox::Icon icon, QLineEdit* edit);
    bool storedPasswordIsEmpty();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* RzBtnAll = nullptr;
    QPushButton* RzBtnExit = nullptr;
    SqlDataset* qryChangPwd = nullptr;
};

} // namespace zanvoro
