/*
 * Starts the program: installs the fonts, translations and window icon, then makes the data module
 * from the program's own folder and prepares it inside ErrorDisplay::guard. Finally it shows the
 * main window and runs the event loop.
 */
#include "AppFonts.h"
#include "AppInfo.h"
#include "AppTranslations.h"
#include "ErrorDisplay.h"
#include "GuardedApplication.h"
#include "TDM.h"
#include "TfrmMain.h"
#include "WindowsDatabaseStartup.h"

#include <QIcon>

using namespace zanvoro;

int main(int argc, char* argv[]) {
    GuardedApplication app(argc, argv);
    AppFonts::install();
    AppTranslations::install(QLocale());
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/app_icon.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("zanvoro"));

    TDM DM(QCoreApplication::applicationDirPath());
    // A card database brought over from Windows is converted before anything opens it.
    ErrorDisplay::guard([&DM] { WindowsDatabaseStartup::run(DM); });
    ErrorDisplay::guard([&DM] { DM.DataModuleCreate(); });

    QApplication::setApplicationName(appTitle());
    TfrmMain frmMain(DM);
    // False means the user quit at the login, so the program ends without starting the event loop.
    if (!frmMain.ShowWindow())
        return 0;
    return QApplication::exec();
}
