/*
 * Backs up the dialog's database to the path typed in it. An empty path gets only a prompt.
 * Otherwise the file is copied, success is reported, the bar is reset, and the time and path are
 * logged. Any std::exception is logged, shown with its text, and closes the form.
 */
#include "TBackupthead.h"

#include "BackupLog.h"
#include "DatabaseBackup.h"
#include "MessageBoxes.h"
#include "TDM.h"
#include "Tf_sjbf.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QtDebug>

namespace zanvoro {

void TBackupthead::DoBackup(Tf_sjbf& form) {
    const QString notice = QStringLiteral("提示");
    const QString path = form.lj->text().trimmed();
    if (path.isEmpty()) {
        MessageBoxes::show(&form, QStringLiteral("请设置备份路径."), notice, QMessageBox::Information);
        return;
    }
    try {
        DatabaseBackup::copy(form.dm().databasePath(), path);
        MessageBoxes::show(&form, QStringLiteral("备份成功。"), notice, QMessageBox::NoIcon);
        form.ProBar1->setValue(0);
        BackupLog::write(*form.qrySystem, {BackupLog::now(), path});
    } catch (const std::exception& error) {
        qWarning("Backup to %s failed: %s", qUtf8Printable(path), error.what());
        MessageBoxes::showFailure(&form, QStringLiteral("系统出错."), notice, QMessageBox::Information,
                                  QString::fromUtf8(error.what()));
        form.close();
    }
}

} // namespace zanvoro
