/*
 * Checks that a message box made by MessageBoxes::create is wide enough for its whole caption,
 * even when its text is short.
 */
#include "MessageBoxes.h"
#include "AppInfo.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace zanvoro;

TEST(MessageBoxes, AShortMessageStillLeavesRoomForTheWholeCaption) {
    const QString caption = appTitle();
    for (const QString& text : {QStringLiteral("x."), QStringLiteral("file is not a database.")}) {
        const auto box = MessageBoxes::create(nullptr, text, caption, QMessageBox::Critical, QMessageBox::Ok,
                                              QMessageBox::NoButton);
        // adjustSize lays the box out at its preferred size before its width is read.
        box->adjustSize();
        QFont titleFont = box->font();
        titleFont.setBold(true);
        EXPECT_GT(box->width(), QFontMetrics(titleFont).horizontalAdvance(caption) + 100)
            << text.toStdString();
        EXPECT_EQ(box->windowTitle(), caption);
        EXPECT_EQ(box->text(), text);
    }
}
