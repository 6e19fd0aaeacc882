#include "AppFonts.h"
#include "DesktopShell.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zanvoro::AppFonts::install();
    zanvoro::MessageBoxes::setScripted(true);
    zanvoro::FileDialogs::setScripted(true);
    zanvoro::DesktopShell::setScripted(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
