/*
 * Builds a fixed-size modal dialog with a banner, a warning text and two buttons. The initialise
 * button asks for confirmation; on Yes, inside ErrorDisplay::guard, it closes the card list it was
 * handed and then runs Initialisation::run on the TDM connection. The dialog does not close itself
 * afterwards; only the close button or the window closes it.
 */
#include "Tfrmcsh.h"

#include "DialogParts.h"
#include "ErrorDisplay.h"
#include "Initialisation.h"
#include "MessageBoxes.h"
#include "SqlDataset.h"
#include "TDM.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace zanvoro {

Tfrmcsh::Tfrmcsh(TDM& dm, SqlDataset& cardList, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_cardList(cardList) {
    buildWindow();
    connect(csh, &QPushButton::clicked, this, &Tfrmcsh::cshClick);
    connect(qx, &QPushButton::clicked, this, &Tfrmcsh::qxClick);
}

Tfrmcsh::~Tfrmcsh() = default;

void Tfrmcsh::buildWindow() {
    DialogParts::makeFixedDialog(this, QStringLiteral("系统维护 - 系统初始化"), 388, 214);
    setModal(true);
    Image1 = DialogParts::banner(this, QStringLiteral(":/pictures/banner_init.jpg"), 83);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setBackgroundRole(QPalette::Window);
    // The edit's base colour is set to the window colour, so the warning reads like text printed
    // on the dialog face rather than an input box.
    QPalette face = Memo1->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Window));
    Memo1->setPalette(face);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->document()->setDocumentMargin(2);
    // Typing into the text has no effect; the keyboard starts on the buttons.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    Memo1->setPlainText(
        QStringLiteral("    \n"
                       "          系统初始化是清空数据表中所有数据（除密码）,在使用时要小心.建\n"
                       "\n"
                       "议在使用前进行数据备份,以防止误删除数据,造成数据损失."));
    Memo1->setGeometry(0, 83, 388, 102);

    csh = DialogParts::button(QStringLiteral("初始化"), 104, 186, this);
    qx = DialogParts::button(QStringLiteral("关闭"), 209, 186, this);
    DialogParts::nameControls({{Image1, QStringLiteral("Image1")},
                               {Memo1, QStringLiteral("Memo1")},
                               {csh, QStringLiteral("csh")},
                               {qx, QStringLiteral("qx")}});
    // Tab moves from the initialise button to the close button.
    setTabOrder(csh, qx);
}

void Tfrmcsh::cshClick() {
    // Any answer but Yes, including dismissing the box, returns before any data is touched.
    if (MessageBoxes::show(this, QStringLiteral("确实要进行初始化吗?"), QStringLiteral("提示"),
                           QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Whatever the two steps raise is handled by ErrorDisplay::guard rather than leaving the click
    // handler, and the dialog stays open either way.
    ErrorDisplay::guard([this] {
        // The list is closed first, so it holds no open result over the rows that are about to be
        // deleted.
        m_cardList.close();
        Initialisation::run(m_dm.conn);
    });
}

void Tfrmcsh::qxClick() {
    close();
}

} // namespace zanvoro
