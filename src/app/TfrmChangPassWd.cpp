/*
 * A dialog that replaces the stored Passwordchk value read from the UserName table. RzBtnAllClick
 * checks the three edits in a fixed order: old password given, new one given, confirmation given,
 * and the two new ones equal. Only then does it read the stored value through qryChangPwd, compare
 * it with the old password and post the new one. Each refusal shows a message and focuses the edit
 * at fault. Every showing started by the program clears all three edits.
 */
#include "TfrmChangPassWd.h"

#include "AppFonts.h"
#include "ErrorDisplay.h"
#include "MessageBoxes.h"
#include "SqlDataset.h"
#include "TDM.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace zanvoro {

// The flags give a title bar with a system menu and a close button but no minimise or maximise
// button. The query uses the connection of dm and is owned by the dialog.
TfrmChangPassWd::TfrmChangPassWd(TDM& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , qryChangPwd(new SqlDataset(dm.conn, this)) {
    buildWindow();
    connect(RzBtnAll, &QPushButton::clicked, this, &TfrmChangPassWd::RzBtnAllClick);
    connect(RzBtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmChangPassWd::~TfrmChangPassWd() = default;

void TfrmChangPassWd::buildWindow() {
    setWindowTitle(QStringLiteral("修改密码"));
    setFont(AppFonts::song(13));
    // The size is fixed; every child below is placed by absolute geometry inside 264×169.
    setFixedSize(264, 169);

    // Builds one label and edit pair at height y. The label is right-aligned between x 12 and 88,
    // and the edit starts at x 92; both are 22 high. The number becomes the suffix of both object
    // names.
    const auto row = [this](const QString& caption, int y, QLabel*& label, QLineEdit*& edit, int number) {
        label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("Label%1").arg(number));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(12, y, 76, 22);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(number));
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }")); // '*'
        edit->setGeometry(92, y, 152, 22);
        label->setBuddy(edit);
    };
    row(QStringLiteral("旧密码："), 20, Label1, Edit1, 1);
    row(QStringLiteral("新密码："), 54, Label2, Edit2, 2);
    row(QStringLiteral("密码确认："), 88, Label3, Edit3, 3);

    const QStyle* style = QApplication::style();
    RzBtnAll =
        new QPushButton(style->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("确  定"), this);
    RzBtnAll->setObjectName(QStringLiteral("RzBtnAll"));
    RzBtnAll->setGeometry(42, 128, 80, 26);
    // Enter in an edit confirms; a focused "关  闭" still answers Enter itself.
    RzBtnAll->setDefault(true);
    RzBtnExit =
        new QPushButton(style->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("关  闭"), this);
    RzBtnExit->setObjectName(QStringLiteral("RzBtnExit"));
    RzBtnExit->setGeometry(142, 128, 80, 26);

    // Tab runs through the three edits, then reaches the close button before the confirm button.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, RzBtnExit);
    setTabOrder(RzBtnExit, RzBtnAll);
}

void TfrmChangPassWd::showEvent(QShowEvent* event) {
    // Restoring a minimised window is not a new showing.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// Clearing all three edits means a reopened dialog never shows the text of an earlier attempt.
void TfrmChangPassWd::FormShow() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
}

void TfrmChangPassWd::refuse(const QString& text, const QString& caption, QMessageBox::Icon icon,
                             QLineEdit* edit) {
    MessageBoxes::show(this, text, caption, icon);
    edit->setFocus();
}

// Returns true only when the query has a row whose Passwordchk is non-null and empty. No rows, or
// a NULL value, gives false.
bool TfrmChangPassWd::storedPasswordIsEmpty() {
    // The query is closed first so it can take the new statement and be opened again.
    qryChangPwd->close();
    qryChangPwd->setSql(QStringLiteral("select * from UserName"));
    qryChangPwd->open();
    bool empty = false;
    if (!qryChangPwd->isEmpty()) {
        const SqlField stored = qryChangPwd->fieldByName(QStringLiteral("Passwordchk"));
        empty = !stored.isNull() && stored.asString().isEmpty();
    }
    qryChangPwd->close();
    return empty;
}

void TfrmChangPassWd::RzBtnAllClick() {
    // Errors thrown by the checks or by the query are handled by ErrorDisplay::guard rather than
    // leaving the button handler.
    ErrorDisplay::guard([this] {
        const QString notice = QStringLiteral("提示");
        // A password that was never set is empty: then an empty old password is the right one.
        if (Edit1->text().isEmpty() && !storedPasswordIsEmpty())
            return refuse(QStringLiteral("请输入旧密码！"), notice, QMessageBox::Information, Edit1);
        if (Edit2->text().isEmpty())
            return refuse(QStringLiteral("新密码不能为空！"), notice, QMessageBox::Information, Edit2);
        if (Edit3->text().isEmpty())
            return refuse(QStringLiteral("请输入新密码的确认密码！"), notice, QMessageBox::Information,
                          Edit3);
        if (Edit2->text() != Edit3->text())
            return refuse(QStringLiteral("您两次输入的新密码不同！"), notice, QMessageBox::Information,
                          Edit2);

        // Past the checks above, the new password and its confirmation are non-empty and equal.
        const QString newPassword = Edit2->text();
        qryChangPwd->close();
        qryChangPwd->setSql(QStringLiteral("select * from UserName"));
        qryChangPwd->open();
        const QString stored = qryChangPwd->fieldByName(QStringLiteral("Passwordchk")).asString();
        if (Edit1->text() != stored) {
            refuse(QStringLiteral("您输入的旧密码不正确！"), QStringLiteral("错误"), QMessageBox::Critical,
                   Edit1);
        } else {
            // The current row is put into edit state, its field replaced, and the row written back
            // with post.
            qryChangPwd->edit();
            qryChangPwd->fieldByName(QStringLiteral("Passwordchk")).setValue(newPassword);
            qryChangPwd->post();
            MessageBoxes::show(this, QStringLiteral("密码修改成功！"), notice, QMessageBox::Information);
        }
        qryChangPwd->close();
    });
}

} // namespace zanvoro
