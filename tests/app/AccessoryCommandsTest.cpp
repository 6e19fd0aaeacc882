/*
 * Checks that two accessory commands open their windows modally over the main window. A helper
 * queues its check before running the command, so the check runs inside the modal window's own
 * event loop and then closes that window.
 */
#include "Controls.h"
#include "MainWindowFixture.h"
#include "SqlDataset.h"
#include "TfrmAbout.h"
#include "TfrmZip.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace zanvoro;
using zanvoro::test::control;
using zanvoro::test::MainWindowFixture;

namespace {

using AccessoryCommands = MainWindowFixture;

// Runs the command, and inside the modal window it opens, checks that window and closes it.
template <typename Window>
bool opensModally(const std::function<void()>& command, TfrmMain* owner,
                  const std::function<void(Window*)>& check = {}) {
    bool seen = false;
    // The zero-delay timer fires only once the command's modal loop processes events, so the
    // window found is the one the command opened; if no modal window of that type is active, seen
    // stays false.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window)
            return;
        seen = window->parentWidget() == owner && window->isModal();
        if (check)
            check(window);
        window->reject();
    });
    command();
    return seen;
}

} // namespace

TEST_F(AccessoryCommands, ThePostalCodeItemOpensTheLookupOnTheShippedRegions) {
    int rows = -1;
    EXPECT_TRUE(opensModally<TfrmZip>(
        [this] { click("itmZip"); }, main.get(),
        [&rows](TfrmZip* zip) { rows = control<SqlDataset>(zip, "qryZip")->recordCount(); }));
    // The lookup's dataset must hold exactly this many rows when the window opens.
    EXPECT_EQ(rows, 3148);
}

TEST_F(AccessoryCommands, TheAboutItemAndTheTrayMenuOpenTheAboutBox) {
    EXPECT_TRUE(opensModally<TfrmAbout>([this] { click("itmAbout"); }, main.get()));
    // This is the third action of the tray icon's menu; its text is asserted first, so a reordered
    // menu fails here instead of triggering the wrong action.
    QAction* about = the<QMenu>("pmIcon")->actions().at(2);
    ASSERT_EQ(about->text(), QStringLiteral("关于..."));
    EXPECT_TRUE(opensModally<TfrmAbout>([about] { about->trigger(); }, main.get()));
}
