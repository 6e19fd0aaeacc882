#include "AppFonts.h"
#include "AppInfo.h"
#include "ErrorDisplay.h"
#include "GuardedApplication.h"
#include "TDM.h"
#include "TfrmMain.h"

using namespace zanvoro;

int main(int argc, char* argv[]) {
    GuardedApplication app(argc, argv);
    AppFonts::install();

    TDM DM(QCoreApplication::applicationDirPath());
    ErrorDisplay::guard([&DM] { DM.DataModuleCreate(); });

    QApplication::setApplicationName(appTitle());
    TfrmMain frmMain(DM);
    if (!frmMain.ShowWindow())
        return 0;
    return QApplication::exec();
}
