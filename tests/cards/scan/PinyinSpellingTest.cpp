#include "PinyinSpelling.h"

#include <gtest/gtest.h>

namespace zanvoro {
namespace {

struct SpellingCase {
    const char* read;
    const char* mended;
};

class PinyinSpellingTable : public ::testing::TestWithParam<SpellingCase> {};

// A long word that pinyin syllables spell only with a "g" before "i" taken for "q", or a "v" for
// "y", is mended; English words, short words and words that are pinyin already are kept.
TEST_P(PinyinSpellingTable, MendsOnlyWordsThatBecomePinyin) {
    const SpellingCase& c = GetParam();
    EXPECT_EQ(PinyinSpelling::mended(QString::fromUtf8(c.read)), QString::fromUtf8(c.mended)) << c.read;
}

INSTANTIATE_TEST_SUITE_P(
    Words, PinyinSpellingTable,
    ::testing::Values(SpellingCase{"Room 803, Chongging, China", "Room 803, Chongqing, China"},
                      SpellingCase{"yinm524@jingiao.com.cn", "yinm524@jinqiao.com.cn"},
                      SpellingCase{"No. 283 Xuevuan Road", "No. 283 Xueyuan Road"},
                      SpellingCase{"Xi'an Jingiao Machinery", "Xi'an Jinqiao Machinery"},
                      SpellingCase{"Vice President, Regina Gina", "Vice President, Regina Gina"},
                      SpellingCase{"Senior Engineer", "Senior Engineer"},
                      SpellingCase{"Avenue Logistics Engineering Region Original Innovation",
                                   "Avenue Logistics Engineering Region Original Innovation"},
                      SpellingCase{"Jinqiao Xueyuan Chongqing", "Jinqiao Xueyuan Chongqing"},
                      SpellingCase{"南京市鼓楼区", "南京市鼓楼区"}));

} // namespace
} // namespace zanvoro
