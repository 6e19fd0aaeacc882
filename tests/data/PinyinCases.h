#pragma once

// The names and company names of the pinyin search's table test, with the texts typed and whether
// each must be found: shared by the tests of the pattern and of the automaton made of it.

#include <string>
#include <string_view>

namespace zanvoro::pinyin_cases {

inline std::string utf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Values as the copy holds them (ASCII letters in lower case), what is typed, whether the value is
// a name (its family name read as one), and whether it must be found.
struct Case {
    std::u16string_view value;
    std::u16string_view typed;
    bool isName;
    bool found;
};

inline constexpr Case kCases[] = {
    // initials, full syllables, mixes, anywhere, a last syllable in part; case and spaces
    {u"王晓明", u"wxm", true, true},
    {u"王晓明", u"wangxiaoming", true, true},
    {u"王晓明", u"wangxm", true, true},
    {u"王晓明", u"wxming", true, true},
    {u"王晓明", u"xiaoming", true, true},
    {u"王晓明", u"xm", true, true},
    {u"王晓明", u"wangxiaom", true, true},
    {u"王晓明", u"Wang Xiao Ming", true, true},
    {u"王晓明", u"wmx", true, false},
    {u"王晓明", u"wxmx", true, false},
    {u"王晓明", u"wangxiaomingg", true, false},
    {u"王小红", u"wxm", true, false},
    // a text that starts two syllables, and one that is one syllable
    {u"西安分公司", u"xian", false, true},
    {u"先锋科技", u"xian", false, true},
    {u"西单商场", u"xian", false, false},
    // characters of several readings: any of them
    {u"招商银行", u"yinhang", false, true},
    {u"招商银行", u"zsyx", false, true},
    {u"长城汽车", u"changcheng", false, true},
    {u"长城汽车", u"zcqc", false, true},
    // family names read as such at the start of a name, and as any reading elsewhere
    {u"单田芳", u"stf", true, true},
    {u"单田芳", u"shantianfang", true, true},
    {u"单田芳", u"dtf", true, false},
    {u"简单科技", u"jdkj", false, true},
    {u"单田芳", u"dtf", false, true},
    {u"张单", u"zd", true, true},
    {u"曾国藩", u"zgf", true, true},
    {u"曾国藩", u"cgf", true, false},
    {u"解缙", u"xj", true, true},
    {u"解缙", u"jj", true, false},
    {u"仇英", u"qy", true, true},
    {u"区华", u"oh", true, true},
    {u"区华", u"qh", true, false},
    {u"查良镛", u"zly", true, true},
    {u"朴树", u"piaoshu", true, true},
    {u"盖聂", u"gn", true, true},
    {u"缪斯", u"ms", true, true},
    {u"翟雨", u"zhaiyu", true, true},
    {u"乐嘉", u"yj", true, true},
    {u"乐嘉", u"lj", true, false},
    // compound family names
    {u"尉迟恭", u"ycg", true, true},
    {u"尉迟恭", u"yuchigong", true, true},
    {u"尉迟恭", u"wcg", true, false},
    {u"万俟卨", u"mqx", true, true},
    {u"万俟卨", u"wsx", true, false},
    // ü typed as v or ü
    {u"吕布", u"lv", true, true},
    {u"吕布", u"lvbu", true, true},
    {u"吕布", u"lüb", true, true},
    {u"吕布", u"lub", true, false},
    {u"女子学院", u"nvzi", false, true},
    // Latin letters and digits match themselves
    {u"abc科技", u"abckj", false, true},
    {u"abc科技", u"ABC keji", false, true},
    {u"abc科技", u"abkj", false, false},
    {u"3m中国", u"3mzg", false, true},
    {u"3m中国", u"4mzg", false, false},
    // characters without a reading and outside the basic plane pass over, matching nothing
    {u"王𠀀晓明", u"wxm", true, true},
    {u"王·晓明", u"wxm", true, true},
    {u"晓明𠀀", u"xm", true, true},
    {u"𠀀", u"x", true, false},
    {u"", u"x", true, false},
};

} // namespace zanvoro::pinyin_cases
