/*
 * The borderless login dialog: a background picture, one password edit, OK and exit buttons, and a
 * flat, captionless corner button. RzBtnOkClick reads Passwordchk from UserName through qryPwd and
 * compares it with the typed text. A mismatch shows an error and keeps the dialog open. A match
 * runs the first-run check and then accepts. Both the exit button and the corner button reject.
 */
#include "TfrmLogin.h"

#include "AppFonts.h"
#include "ErrorDisplay.h"
#include "MessageBoxes.h"
#include "SqlDataset.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace zanvoro {

TfrmLogin::TfrmLogin(DbConnection& connection, FirstRunCheck firstRunCheck, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , qryPwd(new SqlDataset(connection, this))
    , m_firstRunCheck(std::move(firstRunCheck)) {
    setWindowTitle(QStringLiteral("登录"));
    setFont(AppFonts::song(13));
    setFixedSize(285, 188);

    auto* background = new QLabel(this);
    background->setPixmap(QPixmap(QStringLiteral(":/pictures/login.jpg")));
    background->setGeometry(0, 0, 285, 188);

    auto* prompt = new QLabel(QStringLiteral("请输入登录口令："), this);
    // The translucent background lets the picture behind show through the prompt.
    prompt->setAttribute(Qt::WA_TranslucentBackground);
    prompt->setGeometry(40, 76, 205, 20);

    edtPwd = new QLineEdit(this);
    edtPwd->setObjectName(QStringLiteral("edtPwd"));
    edtPwd->setEchoMode(QLineEdit::Password);
    edtPwd->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #7f8fa6; background: white;"
                                         " lineedit-password-character: 42; }"));
    edtPwd->setGeometry(40, 98, 205, 22);

    RzBtnOk = new QPushButton(QStringLiteral("确定"), this);
    RzBtnOk->setObjectName(QStringLiteral("RzBtnOk"));
    RzBtnOk->setGeometry(55, 145, 75, 25);
    RzBtnOk->setDefault(true);
    RzBtnExit = new QPushButton(QStringLiteral("退出"), this);
    RzBtnExit->setObjectName(QStringLiteral("RzBtnExit"));
    RzBtnExit->setGeometry(155, 145, 75, 25);
    // OK is the default button and exit is not auto-default, so Enter confirms even while the exit
    // button has focus.
    RzBtnExit->setAutoDefault(false);

    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(263, 6, 16, 16);
    btnClose->setFlat(true);
    btnClose->setFocusPolicy(Qt::NoFocus);
    btnClose->setCursor(Qt::PointingHandCursor);
    btnClose->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));

    connect(RzBtnOk, &QPushButton::clicked, this, &TfrmLogin::RzBtnOkClick);
    connect(RzBtnExit, &QPushButton::clicked, this, &TfrmLogin::RzBtnExitClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmLogin::btnCloseClick);

    // The dialog is centred on the primary screen's available area. Without a screen, its position
    // is left to the system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    edtPwd->setFocus();
}

TfrmLogin::~TfrmLogin() = default;

void TfrmLogin::RzBtnOkClick() {
    ErrorDisplay::guard([this] {
        qryPwd->close();
        qryPwd->setSql(QStringLiteral("select * from UserName"));
        qryPwd->open();
        const QString stored = qryPwd->fieldByName(QStringLiteral("Passwordchk")).asString();
        // The query is closed before the comparison, leaving it free for the first-run check,
        // which is handed the same query.
        qryPwd->close();
        if (edtPwd->text() != stored) {
            MessageBoxes::show(this, QStringLiteral("您输入的密码不正确，请重新输入！"),
                               QStringLiteral("错误"), QMessageBox::Critical);
            edtPwd->setFocus();
            return;
        }
        // The check runs before accept(). If it throws, guard stops the lambda there and accept()
        // is never reached.
        FormClose();
        accept();
    });
}

void TfrmLogin::FormClose() {
    if (m_firstRunCheck)
        m_firstRunCheck(*qryPwd, this);
}

void TfrmLogin::RzBtnExitClick() {
    reject();
}

void TfrmLogin::btnCloseClick() {
    reject();
}

} // namespace zanvoro
