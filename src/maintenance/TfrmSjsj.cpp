/*
 * Builds the modal V1.0 upgrade dialog, centred on the primary screen, in which the user picks a
 * .mdb file with the browse button. The upgrade button runs V1Upgrade on the data module's
 * connection with m_timeLimit. The upgrade runs on the interface thread under a wait cursor and
 * records its result in m_outcome. The result is reported, with the exception's text on failure,
 * and the dialog closes either way.
 */
#include "TfrmSjsj.h"

#include "AppFonts.h"
#include "DialogParts.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "TDM.h"
#include "V1Upgrade.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtGlobal>

namespace zanvoro {

TfrmSjsj::TfrmSjsj(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm) {
    buildWindow();
    connect(ex, &QPushButton::clicked, this, &TfrmSjsj::exClick);
    connect(hy, &QPushButton::clicked, this, &TfrmSjsj::hyClick);
    connect(qx, &QPushButton::clicked, this, &TfrmSjsj::qxClick);
}

TfrmSjsj::~TfrmSjsj() = default;

void TfrmSjsj::buildWindow() {
    DialogParts::makeFixedDialog(this, QStringLiteral("系统维护 - 数据升级"), 388, 186);
    setModal(true);
    // Shown at login, before the main window: centred on the screen rather than on a parent.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Panel1 = DialogParts::bevelledPanel(this, QRect(0, 0, 388, 146));
    lblBackDir = new QLabel(QStringLiteral("『数据升级』\n"
                                           "\n"
                                           "    如果您是《Zanvoro名片管理系统》的V1.0版用户，在使用本\n"
                                           "版时可以将以前的数据导入到新版本中！请选择V1.0版的数\n"
                                           "据库文件（Zanvoro.mdb）。"),
                            Panel1);
    lblBackDir->setFont(AppFonts::song(13));
    QPalette red = lblBackDir->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblBackDir->setPalette(red);
    lblBackDir->setAutoFillBackground(false);
    lblBackDir->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblBackDir->setGeometry(12, 6, 366, 98);

    auto* pathLabel = new QLabel(QStringLiteral("请指定V1.0版的数据库文件："), Panel1);
    pathLabel->setGeometry(12, 112, 174, 22);
    lj = new QLineEdit(Panel1);
    // Read-only: a path comes only from the browse button, so a path never chosen reaches
    // V1Upgrade as an empty string.
    lj->setReadOnly(true);
    lj->setGeometry(186, 112, 152, 22);
    pathLabel->setBuddy(lj);
    ex = DialogParts::button(QStringLiteral("..."), 342, 112, Panel1);
    ex->setFixedSize(32, 22);

    hy = DialogParts::button(QStringLiteral("升级"), 104, 154, this);
    qx = DialogParts::button(QStringLiteral("取消"), 209, 154, this);
    DialogParts::nameControls({{Panel1, QStringLiteral("Panel1")},
                               {lblBackDir, QStringLiteral("lblBackDir")},
                               {lj, QStringLiteral("lj")},
                               {ex, QStringLiteral("ex")},
                               {hy, QStringLiteral("hy")},
                               {qx, QStringLiteral("qx")}});
    setTabOrder(ex, hy);
    setTabOrder(hy, qx);
}

void TfrmSjsj::exClick() {
    // A cancelled dialog gives back the name it was opened with: the previous choice, if any.
    const QString chosen = FileDialogs::openFileName(this, {QStringLiteral("*.mdb"), QString(), lj->text()});
    lj->setText(chosen.trimmed());
}

void TfrmSjsj::hyClick() {
    // The import runs here, on the user-interface thread; the window waits for it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Stays empty on success; on failure it carries the exception's text into the message.
    QString cause;
    try {
        V1Upgrade(m_dm.conn, m_timeLimit).run(lj->text().trimmed());
        m_outcome = Outcome::Imported;
    } catch (const std::exception& error) {
        qWarning("The V1.0 data upgrade failed: %s", error.what());
        m_outcome = Outcome::Failed;
        cause = QString::fromUtf8(error.what());
    }
    // Restored before any message box, whichever way the upgrade ended, so no message is shown
    // under the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (m_outcome == Outcome::Imported)
        MessageBoxes::show(this, QStringLiteral("数据库升级成功！"), QStringLiteral("提示"),
                           QMessageBox::Information);
    else
        MessageBoxes::showFailure(this, QStringLiteral("系统出错！升级没有完成！"), QStringLiteral("错误"),
                                  QMessageBox::Critical, cause);
    // The dialog closes after either outcome; m_outcome keeps which one it was.
    close();
}

// Cancel closes without touching m_outcome.
void TfrmSjsj::qxClick() {
    close();
}

} // namespace zanvoro
