/*
 * Serves the generated reading data: syllable spellings in ascending order, reading sets stored as
 * a size followed by syllable numbers, and for each code unit the offset of its set. Two tables
 * are derived lazily on first use through function-local statics. One is the first-letter masks
 * behind initials(); the other is a dense renumbering of the sets behind readingSet() and
 * setReadings(). Family names with a special reading are kept apart and found by prefix. They add
 * their letters in startLetters() and, through familyName(), replace the usual readings in the
 * pattern matcher.
 */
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

// The reading sets numbered densely, and each unit's number.
struct ReadingSets {
    std::vector<std::uint16_t> setOfUnit = std::vector<std::uint16_t>(0x10000, 0);
    std::vector<std::span<const std::uint16_t>> sets;

    ReadingSets() {
        // Places are offsets into kSets and so are sparse; numberAt maps each offset to the dense
        // number given when a unit first uses it, and grows to the largest offset seen. Units with
        // the same offset get the same number, and number 0 stays for units without a reading.
        std::vector<int> numberAt; // per place in the generated table, the set's number there
        sets.push_back({});
        for (std::size_t unit = 0; unit < setOfUnit.size(); ++unit) {
            const unsigned short place = pinyin_data::kSetOfUnit[unit];
            if (place == 0)
                continue;
            if (numberAt.size() <= place)
                numberAt.resize(place + 1u, 0);
            if (numberAt[place] == 0) {
                numberAt[place] = static_cast<int>(sets.size());
                const unsigned short* set = pinyin_data::kSets + place;
                // The span points into the generated array, whose size word sits just before its
                // syllable numbers.
                sets.emplace_back(set + 1, set[0]);
            }
            setOfUnit[unit] = static_cast<std::uint16_t>(numberAt[place]);
        }
    }
};

const ReadingSets& readingSets() {
    static const ReadingSets sets;
    return sets;
}

} // namespace

int PinyinTable::syllableCount() {
    return pinyin_data::kSyllableCount;
}

std::string_view PinyinTable::syllable(int id) {
    // No range check: id must lie in 0 to syllableCount() - 1.
    return pinyin_data::kSyllables[id];
}

int PinyinTable::syllableId(std::string_view spelling) {
    const auto begin = pinyin_data::kSyllables;
    const auto end = begin + pinyin_data::kSyllableCount;
    // Binary search, which relies on kSyllables being sorted in ascending order. Each entry is
    // compared as a string_view, so the comparison and the equality test below go by content, not
    // by pointer.
    const auto it = std::lower_bound(begin, end, spelling,
                                     [](const char* entry, std::string_view text) { return entry < text; });
    return it != end && *it == spelling ? static_cast<int>(it - begin) : -1;
}

std::span<const std::uint16_t> PinyinTable::readings(char16_t unit) {
    // Offset 0 holds a set of size 0, so units without a reading give an empty span.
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

std::uint32_t PinyinTable::letterBit(char letter) {
    if (letter >= '0' && letter <= '9')
        return std::uint32_t{1} << (26 + (letter - '0') % 6);
    return std::uint32_t{1} << (letter - 'a');
}

std::uint32_t PinyinTable::startLetters(std::u16string_view text, bool isName) {
    std::uint32_t letters = 0;
    for (const char16_t unit : text) {
        // Units from 0x80 contribute their readings' first letters. ASCII units other than
        // lower-case letters and digits add nothing.
        if (unit >= 0x80)
            letters |= initials(unit);
        else if ((unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9'))
            letters |= letterBit(static_cast<char>(unit));
    }
    if (isName) {
        const FamilyName family = familyName(text);
        // Family readings are added to the usual initials, not put in their place, so 单 at a
        // name's start contributes its usual first letters and s as well.
        for (int i = 0; i < family.length; ++i)
            letters |= letterBit(syllable(family.readings[i])[0]);
    }
    return letters;
}

int PinyinTable::readingSetCount() {
    return static_cast<int>(readingSets().sets.size());
}

int PinyinTable::readingSet(char16_t unit) {
    return readingSets().setOfUnit[unit];
}

std::span<const std::uint16_t> PinyinTable::setReadings(int set) {
    return readingSets().sets[static_cast<std::size_t>(set)];
}

PinyinTable::FamilyName PinyinTable::familyName(std::u16string_view name) {
    for (const auto& family : kFamilyNames) {
        // The first family in kFamilyNames that the name starts with wins. A name matching none
        // gives length 0.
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

std::u16string PinyinTable::familyNameStarts() {
    std::u16string starts;
    // Only the first unit of each family name is taken, so 尉迟 adds 尉 alone.
    for (const auto& family : kFamilyNames)
        starts += family.name.front();
    return starts;
}

} // namespace zanvoro
