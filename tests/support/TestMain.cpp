/*
 * Prepares the test process and then runs every Google Test test. The offscreen platform is set
 * before the application object exists, since the application chooses its platform when it is
 * built. After that, fonts are installed and message boxes, file dialogs and desktop calls are
 * switched to scripted.
 */
#include "AppFonts.h"
#include "DesktopShell.h"
#include "FileDialogs.h"
#include "GuardedApplication.h"
#include "MessageBoxes.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    zanvoro::GuardedApplication app(argc, argv);
    zanvoro::AppFonts::install();
    zanvoro::MessageBoxes::setScripted(true);
    zanvoro::FileDialogs::setScripted(true);
    zanvoro::DesktopShell::setScripted(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
