/*
 * Checks which reading of one line LineReadings::chosen takes. The cases show that the surest
 * reading wins and the first of two equally sure ones is taken, and that an empty reading is
 * passed over however sure it is. The surest reading's first character is swapped for a family
 * name from a less sure reading of as many characters. This does not happen when no such reading
 * exists, when the text is not a name's shape, or when the surest reading is Latin.
 */
#include "LineReadings.h"

#include <gtest/gtest.h>

namespace zanvoro {
namespace {

struct Case {
    const char* what;
    QList<TextReading> readings;
    const char* taken;
};

class LineReadingsTable : public ::testing::TestWithParam<Case> {};

TEST_P(LineReadingsTable, TakeTheSurestWithAFamilyNameFirstWhereAnotherReadingHasOne) {
    const Case& c = GetParam();
    // A failure names the case by `what`.
    EXPECT_EQ(LineReadings::chosen(c.readings).text, QString::fromUtf8(c.taken)) << c.what;
}

// Builds a reading from UTF-8 text and a confidence, brace-initialised in the order text,
// confidence.
TextReading reading(const char* text, float confidence) {
    return {QString::fromUtf8(text), confidence};
}

INSTANTIATE_TEST_SUITE_P(
    Readings, LineReadingsTable,
    ::testing::Values(Case{"the surest, the first of two as sure",
                           {reading("张伟", 60), reading("张纬", 80), reading("张玮", 80), reading("", 95)},
                           "张纬"},
                      Case{"a family name's character from a less sure reading",
                           {reading("雇思颖", 51), reading("廖思颖", 48), reading("雇思上颖", 41)},
                           "廖思颖"},
                      Case{"a compound family name's first character",
                           {reading("吹阳明", 70), reading("欧阳朋", 50)},
                           "欧阳明"},
                      Case{"the surest reading starts with a family name",
                           {reading("王小明", 70), reading("汪小明", 60)},
                           "王小明"},
                      Case{"no reading of as many characters has one",
                           {reading("雇思颖", 51), reading("廖思上颖", 48)},
                           "雇思颖"},
                      Case{"not a name's shape",
                           {reading("雇员管理系统", 70), reading("廖员管理系统", 60)},
                           "雇员管理系统"},
                      Case{"Latin letters", {reading("Li Na", 70), reading("李娜", 60)}, "Li Na"}));

} // namespace
} // namespace zanvoro
