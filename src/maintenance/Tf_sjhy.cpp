/*
 * Builds the modal restore dialog in code and wires its three buttons. Once, at construction, it
 * fills the bar's maximum, the last archive path and the last backup time from the backup log. The
 * path to restore can only be chosen with the browse button. The restore button starts a
 * TResThread on the bar, shows the program folder, then has RestoreRun restore on the interface
 * thread. Success is reported and the bar reset; a failure is logged, shown with its text, and
 * closes the dialog.
 */
#include "Tf_sjhy.h"

#include "AppFonts.h"
#include "AppInfo.h"
#include "BackupLog.h"
#include "DialogParts.h"
#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "RestoreRun.h"
#include "SqlDataset.h"
#include "TDM.h"
#include "TResThread.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QtDebug>

namespace zanvoro {

Tf_sjhy::Tf_sjhy(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , qrySystem(new SqlDataset(dm.conn, this))
    , m_dm(dm) {
    buildWindow();
    connect(ex, &QPushButton::clicked, this, &Tf_sjhy::exClick);
    connect(hy, &QPushButton::clicked, this, &Tf_sjhy::hyClick);
    connect(qx, &QPushButton::clicked, this, &Tf_sjhy::qxClick);
    // Runs after buildWindow, since it fills controls made there; unlike the backup dialog, this
    // one reads the log only once, not on each showing.
    FormCreate();
}

Tf_sjhy::~Tf_sjhy() = default;

void Tf_sjhy::buildWindow() {
    DialogParts::makeFixedDialog(this, QStringLiteral("系统维护 - 数据还原"), 388, 244);
    setModal(true);
    Image1 = DialogParts::banner(this, QStringLiteral(":/pictures/banner_restore.jpg"), 91);
    lblBackDate = DialogParts::bannerNotice(Image1);

    Panel1 = DialogParts::bevelledPanel(this, QRect(0, 91, 388, 110));
    lblBackDir = new QLabel(QStringLiteral("最后备份文件："), Panel1);
    lblBackDir->setFont(AppFonts::song(13));
    QPalette red = lblBackDir->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblBackDir->setPalette(red);
    lblBackDir->setGeometry(12, 12, 100, 22);
    edtDir = new QLineEdit(Panel1);
    edtDir->setReadOnly(true);
    edtDir->setFrame(false);
    QPalette flat = edtDir->palette();
    flat.setColor(QPalette::Text, QColor(0, 0, 128));
    // The field takes the window colour of the menu bar's palette and has no frame or focus, so
    // the last archive reads as plain text on the panel.
    flat.setColor(QPalette::Base, QApplication::palette("QMenuBar").color(QPalette::Window));
    edtDir->setPalette(flat);
    edtDir->setFocusPolicy(Qt::NoFocus);
    edtDir->setGeometry(112, 12, 262, 22);
    lblBackDir->setBuddy(edtDir);

    auto* pathLabel = new QLabel(QStringLiteral("请指定已备份的文件："), Panel1);
    pathLabel->setGeometry(12, 46, 140, 22);
    lj = new QLineEdit(Panel1);
    // Read-only: a path comes only from the browse button.
    lj->setReadOnly(true);
    lj->setGeometry(152, 46, 186, 22);
    pathLabel->setBuddy(lj);
    ex = DialogParts::button(QStringLiteral("..."), 342, 46, Panel1);
    ex->setFixedSize(32, 22);
    ProBar1 = DialogParts::progressBar(Panel1);

    hy = DialogParts::button(QStringLiteral("还原"), 104, 210, this);
    qx = DialogParts::button(QStringLiteral("关闭"), 209, 210, this);
    DialogParts::nameControls({{Image1, QStringLiteral("Image1")},
                               {lblBackDate, QStringLiteral("lblBackDate")},
                               {Panel1, QStringLiteral("Panel1")},
                               {lblBackDir, QStringLiteral("lblBackDir")},
                               {edtDir, QStringLiteral("edtDir")},
                               {lj, QStringLiteral("lj")},
                               {ex, QStringLiteral("ex")},
                               {ProBar1, QStringLiteral("ProBar1")},
                               {hy, QStringLiteral("hy")},
                               {qx, QStringLiteral("qx")}});
    setTabOrder(ex, hy);
    setTabOrder(hy, qx);
}

// With a bar 250 pixels wide the maximum is 250, so a step of 1 takes 250 moves.
void Tf_sjhy::FormCreate() {
    // The animation moves the bar one pixel column at a time.
    ProBar1->setMaximum(ProBar1->width());
    ErrorDisplay::guard([this] {
        // With no logged backup, both fields say so instead of staying empty.
        if (const std::optional<BackupLog::Entry> last = BackupLog::last(*qrySystem)) {
            edtDir->setText(last->archive);
            lblBackDate->setText(QStringLiteral("最后备份时间：") + last->when);
        } else {
            edtDir->setText(QStringLiteral("您还没有备份文件！"));
            lblBackDate->setText(QStringLiteral("您还没有进行过数据备份！"));
        }
    });
}

void Tf_sjhy::exClick() {
    // A cancelled dialog gives back the name it was opened with: the previous choice, if any.
    const QString chosen = FileDialogs::openFileName(this, {QStringLiteral("*.KX"), QString(), lj->text()});
    lj->setText(chosen.trimmed());
}

void Tf_sjhy::hyClick() {
    (new TResThread(ProBar1))->start();
    const QString notice = QStringLiteral("提示");
    const QString path = lj->text().trimmed();
    if (path.isEmpty()) {
        MessageBoxes::show(this, QStringLiteral("请设置还原路径."), notice, QMessageBox::Information);
        return;
    }
    // The folder that holds the database folder: the program's own.
    const QString programFolder =
        QDir::toNativeSeparators(QFileInfo(QFileInfo(m_dm.databasePath()).absolutePath()).absolutePath());
    MessageBoxes::show(this, programFolder, appTitle(), QMessageBox::NoIcon);
    try {
        RestoreRun::run(m_dm, path);
        MessageBoxes::show(this, QStringLiteral("数据还原成功."), notice, QMessageBox::NoIcon);
        // A worker still running reads this 0 next and carries on from it.
        ProBar1->setValue(0);
    } catch (const std::exception& error) {
        qWarning("Restore from %s failed: %s", qUtf8Printable(path), error.what());
        MessageBoxes::showFailure(this, QStringLiteral("系统出错."), notice, QMessageBox::Information,
                                  QString::fromUtf8(error.what()));
        close();
    }
}

void Tf_sjhy::qxClick() {
    close();
}

} // namespace zanvoro
