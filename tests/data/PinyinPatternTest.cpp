/*
 * Checks the pattern built from typed pinyin against the shared case table, which typed texts it
 * refuses, its length bound and how it normalises letters, and the generated reading table under
 * it.
 */
#include "PinyinPattern.h"
#include "PinyinCases.h"
#include "PinyinTable.h"

#include <gtest/gtest.h>

using namespace zanvoro;
using pinyin_cases::Case;
using pinyin_cases::kCases;
using pinyin_cases::utf8;

namespace {

TEST(PinyinPattern, FindsValuesByTheirReadings) {
    for (const Case& c : kCases) {
        const PinyinPattern pattern(c.typed);
        // Every typed text in the table must be usable; only then does the found-or-not check test
        // the matching.
        ASSERT_TRUE(pattern.isUsable()) << utf8(c.typed);
        EXPECT_EQ(pattern.matches(c.value, c.isName), c.found)
            << utf8(c.value) << " typed " << utf8(c.typed) << (c.isName ? " as a name" : "");
    }
}

TEST(PinyinPattern, TakesOnlyPinyinTyped) {
    // Refused: empty text, spaces only, Chinese characters, the like wildcards % and _, and
    // full-width letters.
    for (const std::u16string_view typed : {u"", u"  ", u"王", u"wang王", u"w%m", u"w_m", u"ｗｘｍ"})
        EXPECT_FALSE(PinyinPattern(typed).isUsable()) << utf8(typed);
    // Exactly kMaxLength letters is accepted; one more is refused.
    const std::u16string longest(PinyinPattern::kMaxLength, u'a');
    EXPECT_TRUE(PinyinPattern(longest).isUsable());
    EXPECT_FALSE(PinyinPattern(longest + u"a").isUsable());
    // Spaces are dropped, letters lower-cased and ü turned into v.
    EXPECT_EQ(PinyinPattern(u" Lü Bu ").letters(), "lvbu");
}

// The generated table gives the readings of common characters, toneless, "ü" as "v".
TEST(PinyinTable, HoldsTheReadingsOfTheCharacterDatabase) {
    const auto spellings = [](char16_t unit) {
        std::vector<std::string> out;
        for (const auto id : PinyinTable::readings(unit))
            out.emplace_back(PinyinTable::syllable(id));
        return out;
    };
    EXPECT_EQ(spellings(u'吕'), std::vector<std::string>{"lv"});
    const auto hang = spellings(u'行');
    EXPECT_NE(std::find(hang.begin(), hang.end(), "xing"), hang.end());
    EXPECT_NE(std::find(hang.begin(), hang.end(), "hang"), hang.end());
    // A Latin letter and a lone high surrogate have no readings.
    EXPECT_TRUE(spellings(u'a').empty());
    EXPECT_TRUE(spellings(u'\xD840').empty());
    EXPECT_GT(PinyinTable::syllableCount(), 400);
}

} // namespace
