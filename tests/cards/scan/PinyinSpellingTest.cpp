#include "PinyinSpelling.h"

#include <gtest/gtest.h>

namespace zanvoro {
namespace {

struct SpellingCase {
    const char* read;
    const char* card; // the card's text
    const char* mended;
};

class PinyinSpellingTable : public ::testing::TestWithParam<SpellingCase> {};

// A word that characters standing together in the card's Chinese spell only with a "g" before "i"
// taken for "q", or a "v" for "y", is mended; English words, words spelled right and words of
// a card without such characters are kept.
TEST_P(PinyinSpellingTable, MendsOnlyWordsTheCardsChineseSpells) {
    const SpellingCase& c = GetParam();
    EXPECT_EQ(PinyinSpelling::mended(QString::fromUtf8(c.read), QString::fromUtf8(c.card)),
              QString::fromUtf8(c.mended))
        << c.read;
}

INSTANTIATE_TEST_SUITE_P(
    Words, PinyinSpellingTable,
    ::testing::Values(
        SpellingCase{"Room 803, Chongging, China", "重庆博远科技有限公司", "Room 803, Chongqing, China"},
        SpellingCase{"yinm524@jingiao.com.cn", "西安金桥文化传媒有限公司", "yinm524@jinqiao.com.cn"},
        SpellingCase{"No. 283 Xuevuan Road", "武汉市学院路283号", "No. 283 Xueyuan Road"},
        SpellingCase{"Managing Director, positive, negative", "重庆金桥科技有限公司\n管理",
                     "Managing Director, positive, negative"},
        SpellingCase{"Senior Engineer", "重庆金桥科技有限公司", "Senior Engineer"},
        SpellingCase{"Vice President, Regina Gina", "重庆金桥科技有限公司", "Vice President, Regina Gina"},
        SpellingCase{"Avenue Logistics Engineering Region Original Innovation", "重庆金桥科技有限公司",
                     "Avenue Logistics Engineering Region Original Innovation"},
        SpellingCase{"南京市鼓楼区", "南京市鼓楼区", "南京市鼓楼区"},
        SpellingCase{"Jinqiao Xueyuan Chongqing", "重庆金桥学院", "Jinqiao Xueyuan Chongqing"},
        SpellingCase{"Room 803, Chongging, China", "", "Room 803, Chongging, China"},
        // An English card: its firm's name read right elsewhere on it, in either case.
        SpellingCase{"lind@jingiao.cn", "Dongguan Jinqiao Trading Co., Ltd.\nlind@jingiao.cn",
                     "lind@jinqiao.cn"},
        SpellingCase{"www.jingiao.cn", "Dongguan jinqiao Trading\nwww.jingiao.cn", "www.jinqiao.cn"},
        SpellingCase{"Vuanhang Road", "Vuanhang Road\nwangs@yuanhang.net", "Yuanhang Road"},
        // Only a whole word of the card counts.
        SpellingCase{"lind@jingiao.cn", "Jinqiaoxin Trading\nlind@jingiao.cn", "lind@jingiao.cn"}));

} // namespace
} // namespace zanvoro
