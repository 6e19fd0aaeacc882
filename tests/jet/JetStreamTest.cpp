#include "JetStream.h"

#include <cmath>
#include <gtest/gtest.h>

namespace zanvoro {
namespace {

// The file's day numbers: whole days since 1899-12-30, the fraction the time of day, and before that
// day a negative whole part with the time still counted forward (-1.25 is 29 December 1899, 06:00).
TEST(JetStreamTest, DayNumbersAreLocalDatesAndTimes) {
    struct Case {
        double days;
        QDateTime expected;
    };
    const QList<Case> cases{
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {2.25, QDateTime(QDate(1900, 1, 1), QTime(6, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {-693593.5, QDateTime(QDate(1, 1, 1), QTime(12, 0))},
        {38751.333333333336, QDateTime(QDate(2006, 2, 3), QTime(8, 0))},
        {0.99999999999, QDateTime(QDate(1899, 12, 31), QTime(0, 0))},
        {2958465.99998843, QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        const auto when = JetStream::dateTimeFromDays(c.days);
        if (c.expected.date().year() < 100) {
            EXPECT_FALSE(when.has_value());
            continue;
        }
        ASSERT_TRUE(when.has_value());
        EXPECT_EQ(*when, c.expected);
        EXPECT_EQ(when->timeSpec(), Qt::LocalTime);
    }
    for (double outside : {-657435.0, 2958466.0, std::nan(""), HUGE_VAL})
        EXPECT_FALSE(JetStream::dateTimeFromDays(outside).has_value()) << outside;
}

} // namespace
} // namespace zanvoro
