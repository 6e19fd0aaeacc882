#include <QGuiApplication>
#include <gtest/gtest.h>

// The card reading's tests draw their cards with the system's fonts: an application object with
// the offscreen window system, and still no widgets.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
