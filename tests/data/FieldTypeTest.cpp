/*
 * Tests the FieldConvert functions that read stored values as text, integer, boolean or date-time
 * and turn typed values into what is stored, each given a field name. A null input, or one that
 * does not convert exactly, throws ConversionError. Date-times are stored as text in the
 * yyyy-MM-dd hh:mm:ss layout, read back to the same moment and shown through LocaleText.
 */
#include "FieldType.h"
#include "DbError.h"
#include "LocaleText.h"

#include <gtest/gtest.h>

using namespace zanvoro;

TEST(FieldConvert, ANullReadAsAnyTypeIsAConversionError) {
    const QVariant null;
    EXPECT_THROW(FieldConvert::toText(null, FieldType::Text, QStringLiteral("Name")), ConversionError);
    EXPECT_THROW(FieldConvert::toInteger(null, QStringLiteral("ID")), ConversionError);
    EXPECT_THROW(FieldConvert::toBoolean(null, QStringLiteral("Regchk")), ConversionError);
    EXPECT_THROW(FieldConvert::toDateTime(null, QStringLiteral("Note_date")), ConversionError);
}

TEST(FieldConvert, ValuesThatDoNotConvertExactlyAreConversionErrors) {
    EXPECT_THROW(FieldConvert::toInteger(QStringLiteral("12a"), QStringLiteral("ID")), ConversionError);
    // 4294967296 is 2^32: all digits, yet out of what toInteger accepts.
    EXPECT_THROW(FieldConvert::toInteger(QStringLiteral("4294967296"), QStringLiteral("ID")),
                 ConversionError);
    EXPECT_THROW(FieldConvert::toDateTime(QStringLiteral("31/31/31"), QStringLiteral("Note_date")),
                 ConversionError);
    // Free words are not taken as a date, nor a spelled-out number as an integer.
    EXPECT_THROW(FieldConvert::toStored(QStringLiteral("tomorrow"), FieldType::DateTime, QStringLiteral("d")),
                 ConversionError);
    EXPECT_THROW(FieldConvert::toStored(QStringLiteral("seven"), FieldType::Integer, QStringLiteral("Class")),
                 ConversionError);
}

TEST(FieldConvert, ReadsAndWritesEachType) {
    EXPECT_EQ(FieldConvert::toText(7, FieldType::Integer, QStringLiteral("ID")), QStringLiteral("7"));
    // An empty string in a Text field passes through as text, where the null variant of the first
    // test throws.
    EXPECT_EQ(FieldConvert::toText(QString(), FieldType::Text, QStringLiteral("Name")), QString());
    EXPECT_EQ(FieldConvert::toInteger(QStringLiteral("-12"), QStringLiteral("ID")), -12);
    EXPECT_TRUE(FieldConvert::toBoolean(1, QStringLiteral("Regchk")));
    // The text "false" reads as false, as 1 reads as true.
    EXPECT_FALSE(FieldConvert::toBoolean(QStringLiteral("false"), QStringLiteral("Regchk")));

    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QVariant stored = FieldConvert::toStored(when, FieldType::DateTime, QStringLiteral("Note_date"));
    EXPECT_EQ(stored.toString(), QStringLiteral("2026-03-04 05:06:07"));
    // Reading the stored text back gives the same QDateTime, seconds included.
    EXPECT_EQ(FieldConvert::toDateTime(stored, QStringLiteral("Note_date")), when);
    EXPECT_EQ(FieldConvert::toText(stored, FieldType::DateTime, QStringLiteral("Note_date")),
              LocaleText::dateTime(when));
    // A date typed in the system's short format is stored as that day.
    const QVariant typed = FieldConvert::toStored(LocaleText::shortDate(QDate(2026, 3, 4)),
                                                  FieldType::DateTime, QStringLiteral("d"));
    // A typed date carries no time, so the stored value is that day at midnight.
    EXPECT_EQ(typed.toString(), QStringLiteral("2026-03-04 00:00:00"));
}
