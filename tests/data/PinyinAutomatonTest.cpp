#include "PinyinAutomaton.h"
#include "PinyinCases.h"
#include "PinyinPattern.h"
#include "PinyinTable.h"

#include <gtest/gtest.h>

#include <random>

using namespace zanvoro;
using pinyin_cases::Case;
using pinyin_cases::kCases;
using pinyin_cases::utf8;

namespace {

// Texts laid out as the cards' copy holds a column.
class Column {
public:
    Column(const std::vector<std::u16string>& texts, bool names) {
        for (const std::u16string& value : texts) {
            m_starts.push_back(static_cast<std::uint32_t>(m_text.size()));
            m_text += value;
            m_text += u'\0';
            m_startLetters.push_back(PinyinTable::startLetters(value, names));
        }
        m_starts.push_back(static_cast<std::uint32_t>(m_text.size()));
    }

    PinyinAutomaton::Rows rows() const { return {m_text.data(), m_starts.data(), m_startLetters.data()}; }
    int size() const { return static_cast<int>(m_startLetters.size()); }

private:
    std::u16string m_text;
    std::vector<std::uint32_t> m_starts;
    std::vector<std::uint32_t> m_startLetters;
};

std::vector<std::uint32_t> scan(const PinyinAutomaton& automaton, const Column& column, int begin, int end) {
    std::vector<std::uint32_t> found;
    const std::atomic_bool cancelled{false};
    EXPECT_TRUE(automaton.scan(column.rows(), begin, end, cancelled, found));
    return found;
}

// The rows of [begin, end) the pattern itself finds, one by one.
std::vector<std::uint32_t> matching(const PinyinPattern& pattern, const std::vector<std::u16string>& texts,
                                    bool names, int begin, int end) {
    std::vector<std::uint32_t> rows;
    for (int row = begin; row < end; ++row)
        if (pattern.matches(texts[static_cast<std::size_t>(row)], names))
            rows.push_back(static_cast<std::uint32_t>(row));
    return rows;
}

// Each case's value among the values of every case and among many other rows: few that can match
// (rows without a needed letter, read one by one) or most (every unit read).
TEST(PinyinAutomaton, FindsTheValuesOfTheTableTest) {
    const std::vector<std::u16string> fillers[] = {
        std::vector<std::u16string>(400, u"·"),
        std::vector<std::u16string>(400, u"zyxwvutsrqponmlkjihgfedcba9876543210"),
    };
    for (const auto& filler : fillers) {
        for (const Case& c : kCases) {
            std::vector<std::u16string> texts = filler;
            for (const Case& other : kCases)
                texts.emplace_back(other.value);
            const auto row = static_cast<std::uint32_t>(texts.size());
            texts.emplace_back(c.value);
            texts.insert(texts.end(), filler.begin(), filler.end());
            const PinyinPattern pattern(c.typed);
            const PinyinAutomaton automaton(pattern, c.isName);
            ASSERT_TRUE(automaton.isUsable()) << utf8(c.typed);
            const Column column(texts, c.isName);
            const std::vector<std::uint32_t> found = scan(automaton, column, 0, column.size());
            EXPECT_EQ(std::find(found.begin(), found.end(), row) != found.end(), c.found)
                << utf8(c.value) << " typed " << utf8(c.typed) << (c.isName ? " as a name" : "");
            EXPECT_EQ(found, matching(pattern, texts, c.isName, 0, column.size())) << utf8(c.typed);
        }
    }
}

// Random texts of characters that read alike, several ways or as family names, of Latin letters,
// digits, characters without a reading, surrogate pairs and empty texts, against random typed
// texts of their syllables: the automaton finds what the pattern finds, over any stretch of rows.
TEST(PinyinAutomaton, FindsWhatThePatternFinds) {
    const std::u16string_view pieces[] = {
        u"王", u"晓", u"明", u"万",     u"俟", u"尉", u"迟", u"单", u"曾", u"乐", u"行",
        u"长", u"吕", u"女", u"西",     u"安", u"先", u"a",  u"n",  u"x",  u"3",  u"·",
        u" ",  u"W",  u"𠀀", u"\xD840", u"有", u"限", u"公", u"司", u"区", u"查", u"解",
    };
    const char* const syllables[] = {"wang",  "xiao", "ming", "wan",  "mo", "qi",   "yu",   "chi",  "wei",
                                     "shan",  "dan",  "zeng", "ceng", "le", "yue",  "xing", "hang", "chang",
                                     "zhang", "lv",   "nv",   "xi",   "an", "xian", "you",  "xian", "gong",
                                     "si",    "ou",   "zha",  "xie",  "a",  "n",    "x",    "3"};
    std::mt19937 random(20261213);
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    std::vector<std::u16string> texts;
    for (int row = 0; row < 3000; ++row) {
        std::u16string text;
        for (std::size_t length = pick(7); length > 0; --length)
            text += pieces[pick(std::size(pieces))];
        texts.push_back(text);
    }
    int unusable = 0;
    for (int round = 0; round < 300; ++round) {
        std::u16string typed;
        for (std::size_t count = 1 + pick(4); count > 0; --count) {
            const std::string_view syllable = syllables[pick(std::size(syllables))];
            const std::size_t letters = 1 + pick(syllable.size());
            for (std::size_t i = 0; i < letters; ++i)
                typed += static_cast<char16_t>(syllable[i]);
        }
        const bool names = round % 2 == 0;
        const PinyinPattern pattern(typed);
        const PinyinAutomaton automaton(pattern, names);
        unusable += automaton.isUsable() ? 0 : 1;
        const Column column(texts, names);
        const int begin = static_cast<int>(pick(texts.size()));
        const int end = begin + static_cast<int>(pick(texts.size() - static_cast<std::size_t>(begin) + 1));
        for (const auto& [from, to] : {std::pair{0, column.size()}, std::pair{begin, end}})
            EXPECT_EQ(scan(automaton, column, from, to), matching(pattern, texts, names, from, to))
                << utf8(typed) << (names ? " in names" : "") << ", rows " << from << " to " << to;
    }
    EXPECT_EQ(unusable, 0);
}

// A typed text of more letters than the tables of an automaton can follow is matched by the
// pattern itself, on the rows that hold the letters it needs.
TEST(PinyinAutomaton, ALongTextIsMatchedByThePattern) {
    const PinyinPattern pattern(u"beijingshiwangxiaomingkejiyouxiangongsi");
    const PinyinAutomaton automaton(pattern, false);
    ASSERT_FALSE(automaton.isUsable());
    const std::vector<std::u16string> texts{u"北京市王晓明科技有限公司", u"", u"北京市王晓明科技", u"·",
                                            u"北京市王晓明科技有限公司上海分公司"};
    const Column column(texts, false);
    EXPECT_EQ(scan(automaton, column, 0, column.size()), (std::vector<std::uint32_t>{0, 4}));
}

TEST(PinyinAutomaton, AScanStopsWhenCancelled) {
    const PinyinPattern pattern(u"wxm");
    const PinyinAutomaton automaton(pattern, true);
    const Column few({u"王晓明", u"·", u"·", u"·", u"·"}, true);
    const Column many(std::vector<std::u16string>(8, u"王晓明"), true);
    const std::atomic_bool cancelled{true};
    for (const Column* column : {&few, &many}) {
        std::vector<std::uint32_t> found;
        EXPECT_FALSE(automaton.scan(column->rows(), 0, column->size(), cancelled, found));
    }
}

} // namespace
