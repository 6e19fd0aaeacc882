/*
 * Builds the backup dialog in code and wires its three buttons. On each programmed showing it sets
 * the bar's maximum, today's date and the notice of the last logged backup, read through qrySystem
 * on the data module's connection. The backup button starts a TBackupthead on the bar, then runs
 * BackupRun on the interface thread: copy, success message, bar reset, log entry. A failure is
 * logged, shown, and closes the dialog.
 */
#include "Tf_sjbf.h"

#include "BackupLog.h"
#include "BackupRun.h"
#include "DialogParts.h"
#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "LocaleText.h"
#include "MessageBoxes.h"
#include "SqlDataset.h"
#include "TBackupthead.h"
#include "TDM.h"

#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QtDebug>

namespace zanvoro {

Tf_sjbf::Tf_sjbf(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , qrySystem(new SqlDataset(dm.conn, this))
    , m_dm(dm) {
    buildWindow();
    connect(ex, &QPushButton::clicked, this, &Tf_sjbf::exClick);
    connect(bf, &QPushButton::clicked, this, &Tf_sjbf::bfClick);
    connect(qx, &QPushButton::clicked, this, &Tf_sjbf::qxClick);
}

Tf_sjbf::~Tf_sjbf() = default;

void Tf_sjbf::buildWindow() {
    DialogParts::makeFixedDialog(this, QStringLiteral("系统维护 - 数据备份"), 388, 232);
    Image1 = DialogParts::banner(this, QStringLiteral(":/pictures/banner_backup.jpg"), 81);
    lblBackDate = DialogParts::bannerNotice(Image1);

    // The panel starts at 81, just under the 81-high banner.
    Panel1 = DialogParts::bevelledPanel(this, QRect(0, 81, 388, 104));
    auto* pathLabel = new QLabel(QStringLiteral("请指定备份路径："), Panel1);
    pathLabel->setGeometry(12, 14, 112, 22);
    lj = new QLineEdit(Panel1);
    lj->setGeometry(124, 14, 214, 22);
    pathLabel->setBuddy(lj);
    ex = DialogParts::button(QStringLiteral("..."), 342, 14, Panel1);
    ex->setFixedSize(32, 22);
    auto* dateLabel = new QLabel(QStringLiteral("系统当前日期："), Panel1);
    dateLabel->setGeometry(12, 48, 112, 22);
    sj = new QLineEdit(Panel1);
    sj->setGeometry(124, 48, 110, 22);
    sj->setEnabled(false);
    ProBar1 = DialogParts::progressBar(Panel1);

    bf = DialogParts::button(QStringLiteral("备份"), 104, 196, this);
    qx = DialogParts::button(QStringLiteral("关闭"), 209, 196, this);
    DialogParts::nameControls({{Image1, QStringLiteral("Image1")},
                               {lblBackDate, QStringLiteral("lblBackDate")},
                               {Panel1, QStringLiteral("Panel1")},
                               {lj, QStringLiteral("lj")},
                               {ex, QStringLiteral("ex")},
                               {sj, QStringLiteral("sj")},
                               {ProBar1, QStringLiteral("ProBar1")},
                               {bf, QStringLiteral("bf")},
                               {qx, QStringLiteral("qx")}});
    // Tab order runs path, browse, backup, close; the disabled date field takes no focus.
    setTabOrder(lj, ex);
    setTabOrder(ex, bf);
    setTabOrder(bf, qx);
}

void Tf_sjbf::showEvent(QShowEvent* event) {
    // Restoring a minimised window is not a new showing.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// With a bar 300 pixels wide the maximum is 300, so a step of 2 takes 150 moves to fill it.
void Tf_sjbf::FormShow() {
    // The animation moves the bar one pixel column at a time.
    ProBar1->setMaximum(ProBar1->width());
    sj->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The date is set before the log is read, so a failure reading the log still leaves the date
    // shown.
    ErrorDisplay::guard([this] {
        const std::optional<BackupLog::Entry> last = BackupLog::last(*qrySystem);
        lblBackDate->setText(last ? QStringLiteral("您上次备份的时间为：") + last->when
                                  : QStringLiteral("您还没有进行过数据备份！"));
    });
}

void Tf_sjbf::exClick() {
    // The proposed name is today's date; the separators of a date such as 2026/11/1 would make it
    // a path into folders that do not exist.
    QString today = LocaleText::shortDate(QDate::currentDate());
    today.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    lj->setText(FileDialogs::saveFileName(this, {QStringLiteral("*.KX"), QStringLiteral("KX"), today}));
}

void Tf_sjbf::bfClick() {
    (new TBackupthead(ProBar1))->start();
    const QString notice = QStringLiteral("提示");
    const QString path = lj->text().trimmed();
    if (path.isEmpty()) {
        MessageBoxes::show(this, QStringLiteral("请设置备份路径."), notice, QMessageBox::Information);
        return;
    }
    try {
        // The user hears of the archive before it is logged; an archive whose log cannot be
        // written stays.
        BackupRun backup(m_dm.conn, path);
        backup.copy();
        MessageBoxes::show(this, QStringLiteral("备份成功。"), notice, QMessageBox::NoIcon);
        // A worker still running reads this 0 next and carries on from it.
        ProBar1->setValue(0);
        backup.log();
    } catch (const std::exception& error) {
        qWarning("Backup to %s failed: %s", qUtf8Printable(path), error.what());
        MessageBoxes::showFailure(this, QStringLiteral("系统出错."), notice, QMessageBox::Information,
                                  QString::fromUtf8(error.what()));
        // Any failure closes the dialog, including one writing the log after success was reported.
        close();
    }
}

void Tf_sjbf::qxClick() {
    close();
}

} // namespace zanvoro
