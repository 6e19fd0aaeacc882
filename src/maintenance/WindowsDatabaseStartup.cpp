/*
 * Converts a card database made by the Windows program before the program opens it, and tells the
 * user the outcome in a message box. For any file without a Jet header, run() returns false and
 * shows nothing. Otherwise it hands the in-place conversion to the data module's file replacement.
 * It then shows either the converted text, naming the kept original, or the refused text.
 */
#include "WindowsDatabaseStartup.h"

#include "MessageBoxes.h"
#include "TDM.h"
#include "WindowsDatabaseConversion.h"

#include <QFileInfo>
#include <exception>

namespace zanvoro {

QString WindowsDatabaseStartup::convertedText(const QString& keptName) {
    return QStringLiteral("名片数据库是在 Windows 下建立的，已转换为本程序的格式；原文件保留为 %1。")
        .arg(keptName);
}

QString WindowsDatabaseStartup::refusedText() {
    return QStringLiteral("名片数据库是在 Windows 下建立的，但无法转换：它不是本系统的名片数据库、"
                          "密码不同或文件已损坏。原文件未作改动。");
}

bool WindowsDatabaseStartup::run(TDM& dm, QWidget* parent) {
    const QString databasePath = dm.databasePath();
    if (!WindowsDatabaseConversion::isJetFile(databasePath))
        return false;
    const QString notice = QStringLiteral("提示");
    try {
        QString kept;
        dm.replaceDatabaseFile(
            [&kept, &databasePath] { kept = WindowsDatabaseConversion::convertInPlace(databasePath); });
        // Only the file name of the kept original is shown, not its full path.
        MessageBoxes::show(parent, convertedText(QFileInfo(kept).fileName()), notice,
                           QMessageBox::Information);
        return true;
    } catch (const std::exception& error) {
        qWarning("Converting %s failed: %s", qUtf8Printable(databasePath), error.what());
        MessageBoxes::show(parent, refusedText(), notice, QMessageBox::Warning);
        return false;
    }
}

} // namespace zanvoro
