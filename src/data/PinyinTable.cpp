#include "PinyinTable.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zanvoro {

namespace pinyin_data {
extern const int kSyllableCount;
extern const char* const kSyllables[];
// Per reading set its size followed by its syllable numbers; set 0 is the empty one.
extern const unsigned short kSets[];
extern const unsigned short kSetOfUnit[0x10000];
} // namespace pinyin_data

namespace {

struct FamilySpelling {
    std::u16string_view name;
    std::array<std::string_view, 2> readings;
};

// Family names whose reading as a name is not the one their characters usually have. A naming
// convention rather than character data, so kept here rather than in the generated table.
constexpr std::array kFamilyNames{
    FamilySpelling{u"尉迟", {"yu", "chi"}}, FamilySpelling{u"万俟", {"mo", "qi"}},
    FamilySpelling{u"单", {"shan"}},        FamilySpelling{u"曾", {"zeng"}},
    FamilySpelling{u"解", {"xie"}},         FamilySpelling{u"仇", {"qiu"}},
    FamilySpelling{u"区", {"ou"}},          FamilySpelling{u"查", {"zha"}},
    FamilySpelling{u"朴", {"piao"}},        FamilySpelling{u"盖", {"ge"}},
    FamilySpelling{u"缪", {"miao"}},        FamilySpelling{u"翟", {"zhai"}},
    FamilySpelling{u"乐", {"yue"}},
};

} // namespace

int PinyinTable::syllableCount() {
    return pinyin_data::kSyllableCount;
}

std::string_view PinyinTable::syllable(int id) {
    return pinyin_data::kSyllables[id];
}

int PinyinTable::syllableId(std::string_view spelling) {
    const auto begin = pinyin_data::kSyllables;
    const auto end = begin + pinyin_data::kSyllableCount;
    const auto it = std::lower_bound(begin, end, spelling,
                                     [](const char* entry, std::string_view text) { return entry < text; });
    return it != end && *it == spelling ? static_cast<int>(it - begin) : -1;
}

std::span<const std::uint16_t> PinyinTable::readings(char16_t unit) {
    const unsigned short* set = pinyin_data::kSets + pinyin_data::kSetOfUnit[unit];
    return {set + 1, set[0]};
}

std::uint32_t PinyinTable::initials(char16_t unit) {
    static const std::vector<std::uint32_t> table = [] {
        std::vector<std::uint32_t> masks(0x10000, 0);
        for (std::size_t i = 0; i < masks.size(); ++i)
            for (const std::uint16_t reading : readings(static_cast<char16_t>(i)))
                masks[i] |= std::uint32_t{1} << (syllable(reading)[0] - 'a');
        return masks;
    }();
    return table[unit];
}

PinyinTable::FamilyName PinyinTable::familyName(std::u16string_view name) {
    for (const auto& family : kFamilyNames) {
        if (!name.starts_with(family.name))
            continue;
        FamilyName found;
        found.length = static_cast<int>(family.name.size());
        for (int i = 0; i < found.length; ++i)
            found.readings[i] = static_cast<std::uint16_t>(syllableId(family.readings[i]));
        return found;
    }
    return {};
}

} // namespace zanvoro
