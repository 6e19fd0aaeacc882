/*
 * Checks that text survives a round trip through the ANSI code page codec and through the locale's
 * date and time strings: encoding then decoding gives the input back, and a formatted date and
 * time parses back to the same value.
 */
#include "AnsiCodec.h"
#include "LocaleText.h"

#include <gtest/gtest.h>

using namespace zanvoro;

TEST(AnsiCodec, WritesChineseTextInTheChineseCodePageWithoutAByteOrderMark) {
    const QByteArray bytes = AnsiCodec::encode(QStringLiteral("名片A"));
    EXPECT_EQ(bytes, QByteArray::fromHex("c3fbc6ac41"));
    EXPECT_EQ(AnsiCodec::decode(bytes), QStringLiteral("名片A"));
}

TEST(LocaleText, DateTimeLeavesOutAMidnightTimeAndReadsBackWhatItWrites) {
    const QDateTime midnight(QDate(2026, 12, 12), QTime(0, 0));
    const QDateTime afternoon(QDate(2026, 12, 12), QTime(16, 5, 9));
    EXPECT_EQ(LocaleText::dateTime(midnight), LocaleText::shortDate(midnight.date()));
    EXPECT_EQ(LocaleText::dateTime(afternoon), LocaleText::shortDate(afternoon.date()) + QLatin1Char(' ') +
                                                   LocaleText::longTime(afternoon.time()));
    EXPECT_EQ(LocaleText::parseDateTime(LocaleText::dateTime(afternoon)), afternoon);
    // Midnight is written as the bare short date, yet parsing it still gives 00:00 on that day, so
    // the dropped time costs nothing on the way back.
    EXPECT_EQ(LocaleText::parseDateTime(LocaleText::dateTime(midnight)), midnight);
    EXPECT_FALSE(LocaleText::parseDateTime(QStringLiteral("not a date")).has_value());
}

TEST(LocaleText, LongTimeNamesNoTimeZone) {
    // In Qt's format strings 't' is the time zone, and "ss" keeps the seconds, so 16:05:09 is
    // written with its 09.
    EXPECT_FALSE(LocaleText::longTimeFormat().contains(QLatin1Char('t')));
    EXPECT_TRUE(LocaleText::longTimeFormat().contains(QLatin1String("ss")));
}
