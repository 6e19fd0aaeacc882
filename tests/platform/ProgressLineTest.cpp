/*
 * Checks that ProgressLine names its label and bar, and that it maps done and total onto a bar
 * running from 0 to 1000, or onto a busy bar while the total is zero.
 */
#include "ProgressLine.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

using namespace zanvoro;

TEST(ProgressLine, TheBarShowsHowFarTheWorkHasComeOrOnlyThatItGoesOnWhileTheTotalIsUnknown) {
    struct Case {
        qint64 done;
        qint64 total;
        int maximum;
        int value;
    };
    constexpr qint64 kBigFile = qint64(3) << 40; // bytes of files: more than an int holds
    const Case cases[] = {
        {0, 0, 0, 0}, {1, 3, 1000, 333}, {3, 3, 1000, 1000}, {kBigFile / 2, kBigFile, 1000, 500}};
    ProgressLine line(QStringLiteral("lblStatus"), QStringLiteral("查找进度"));
    EXPECT_EQ(line.text()->objectName(), QStringLiteral("lblStatus"));
    EXPECT_EQ(line.bar()->objectName(), QStringLiteral("ProBar1"));
    EXPECT_EQ(line.bar()->accessibleName(), QStringLiteral("查找进度"));
    for (const Case& c : cases) {
        line.showProgress(QStringLiteral("正在查找重复的名片……"), c.done, c.total);
        EXPECT_EQ(line.bar()->maximum(), c.maximum) << c.done << " of " << c.total;
        EXPECT_EQ(line.bar()->value(), c.value) << c.done << " of " << c.total;
        EXPECT_EQ(line.text()->text(), QStringLiteral("正在查找重复的名片……"));
    }
}
