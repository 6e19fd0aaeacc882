/*
 * Restores from the path typed in the dialog, on the interface thread. An empty path gets only a
 * prompt. Otherwise the program folder is shown, a Jet archive is converted into a scratch folder,
 * and the archive or its conversion is checked and put in place. A std::exception is logged, shown
 * with its text, and closes the form; the scratch folder goes when the try block is left.
 */
#include "TResThread.h"

#include "AppError.h"
#include "AppInfo.h"
#include "DatabaseRestore.h"
#include "MessageBoxes.h"
#include "TDM.h"
#include "Tf_sjhy.h"
#include "WindowsDatabaseConversion.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>

namespace zanvoro {
namespace {

// The folder that holds the database folder: the program's own.
QString programFolder(const QString& databasePath) {
    // Two absolutePath steps go up two levels: /opt/app/data/cards.db gives /opt/app.
    return QDir::toNativeSeparators(QFileInfo(QFileInfo(databasePath).absolutePath()).absolutePath());
}

} // namespace

void TResThread::DoRestore(Tf_sjhy& form) {
    const QString notice = QStringLiteral("提示");
    const QString path = form.lj->text().trimmed();
    if (path.isEmpty()) {
        MessageBoxes::show(&form, QStringLiteral("请设置还原路径."), notice, QMessageBox::Information);
        return;
    }
    MessageBoxes::show(&form, programFolder(form.dm().databasePath()), appTitle(), QMessageBox::NoIcon);
    try {
        // An archive the Windows program made is converted first, and restored from the conversion.
        QTemporaryDir scratch;
        QString source = path;
        if (WindowsDatabaseConversion::isJetFile(path)) {
            // Checked only when a conversion needs the folder.
            if (!scratch.isValid())
                throw AppError(
                    QStringLiteral("No room for converting the archive: %1").arg(scratch.errorString()));
            source = scratch.filePath(QStringLiteral("converted.mdb"));
            WindowsDatabaseConversion::convert(path, source);
        }
        DatabaseRestore::checkCardDatabase(source);
        DatabaseRestore::putInPlace(form.dm(), source);
        MessageBoxes::show(&form, QStringLiteral("数据还原成功."), notice, QMessageBox::NoIcon);
        form.ProBar1->setValue(0);
    } catch (const std::exception& error) {
        qWarning("Restore from %s failed: %s", qUtf8Printable(path), error.what());
        MessageBoxes::showFailure(&form, QStringLiteral("系统出错."), notice, QMessageBox::Information,
                                  QString::fromUtf8(error.what()));
        form.close();
    }
}

} // namespace zanvoro
