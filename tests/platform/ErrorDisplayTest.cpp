/*
 * Tests how errors reach the user. withFullStop finishes a message's text, and guard runs a body,
 * catches whatever it throws and records one stop box under the application title instead. Each
 * test calls MessageBoxes::clearShown first because shown() collects the boxes of the whole
 * process. An exception thrown from an event handler also ends up as a box, and processEvents
 * still returns.
 */
#include "ErrorDisplay.h"
#include "AppError.h"
#include "AppInfo.h"
#include "MessageBoxes.h"
#include "OneBoxShown.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

using namespace zanvoro;

struct FullStopCase {
    const char* message;
    const char* shown;
};

class FullStopRule : public ::testing::TestWithParam<FullStopCase> {};

TEST_P(FullStopRule, AddsAFullStopUnlessTheTextEndsInOneOrBelowIt) {
    EXPECT_EQ(ErrorDisplay::withFullStop(QString::fromUtf8(GetParam().message)),
              QString::fromUtf8(GetParam().shown));
}

// Texts ending in '.', a blank, '-' or ',' stay as they are, and so does the empty text. Endings
// above '.' such as '?', '/' or a full-width '！' get a '.', so ',' (0x2C) is left alone and '/'
// (0x2F) is not.
INSTANTIATE_TEST_SUITE_P(
    Texts, FullStopRule,
    ::testing::Values(FullStopCase{"no such table: UserName", "no such table: UserName."},
                      FullStopCase{"Done.", "Done."}, FullStopCase{"Really?", "Really?."},
                      FullStopCase{"禁止删除根节点！", "禁止删除根节点！."},
                      FullStopCase{"ends in a blank ", "ends in a blank "},
                      FullStopCase{"ends in a dash -", "ends in a dash -"},
                      FullStopCase{"ends in a comma,", "ends in a comma,"},
                      FullStopCase{"ends in a slash/", "ends in a slash/."}, FullStopCase{"", ""}));

TEST(ErrorDisplay, ShowsAStopBoxUnderTheApplicationTitle) {
    MessageBoxes::clearShown();
    const bool completed =
        ErrorDisplay::guard([] { throw AppError(QStringLiteral("file is not a database")); });
    EXPECT_FALSE(completed);
    const ShownMessage& box = test::oneBoxShown();
    EXPECT_EQ(box.text, QStringLiteral("file is not a database."));
    EXPECT_EQ(box.caption, appTitle());
    EXPECT_EQ(box.caption, QStringLiteral("Zanvoro名片管理系统 V2.0"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(ErrorDisplay, GuardShowsNothingWhenTheBodyCompletes) {
    MessageBoxes::clearShown();
    int runs = 0;
    EXPECT_TRUE(ErrorDisplay::guard([&runs] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(MessageBoxes::shown().isEmpty());
}

TEST(ErrorDisplay, GuardCatchesEveryKindOfError) {
    MessageBoxes::clearShown();
    ErrorDisplay::guard([] { throw std::runtime_error("disk full"); });
    // A thrown int carries no message, so for it the test only expects some non-empty text.
    ErrorDisplay::guard([] { throw 42; });
    ASSERT_EQ(MessageBoxes::shown().size(), 2);
    EXPECT_EQ(MessageBoxes::shown().at(0).text, QStringLiteral("disk full."));
    EXPECT_FALSE(MessageBoxes::shown().at(1).text.isEmpty());
}

namespace {

// Throws from its handler for a user event only, and passes every other event on to QObject.
class FailingReceiver : public QObject {
protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw AppError(QStringLiteral("handler failed"));
        return QObject::event(event);
    }
};

} // namespace

TEST(ErrorDisplay, AnErrorThatReachesTheEventLoopIsShownAndTheProgramGoesOn) {
    MessageBoxes::clearShown();
    FailingReceiver receiver;
    // postEvent only queues the event. processEvents delivers it, and the AppError from event()
    // has to be caught on the way for the call to return and leave its box.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(test::oneBoxShown().text, QStringLiteral("handler failed."));
}
