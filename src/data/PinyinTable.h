#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zanvoro {

// The Mandarin readings of the characters of the basic plane, without tones and with "ü" written
// "v", compiled in from the Unicode character database at build time. A reading is a syllable
// number; the syllables are few (a little over four hundred), so a search can work out once per
// typed text what each of them does with it.
class PinyinTable {
public:
    static int syllableCount();
    static std::string_view syllable(int id);
    // The syllable number of a spelling, or -1.
    static int syllableId(std::string_view spelling);
    // The readings of a code unit; empty for units without one (Latin letters, punctuation,
    // surrogates, characters the database gives no Mandarin reading).
    static std::span<const std::uint16_t> readings(char16_t unit);
    // The first letters of a unit's readings, bit 0 for "a"; worked out on first use.
    static std::uint32_t initials(char16_t unit);
    // The letters a text's pinyin can take at a character's start, one bit each (bit 0 for "a";
    // the ten digits share the six bits after "z"): the first letters of its characters' readings
    // (of its family name's, in a name) and its Latin letters and digits. A typed text can only
    // match where the letters it has to start a character with are all there.
    static std::uint32_t startLetters(std::u16string_view text, bool isName);
    static std::uint32_t letterBit(char letter);
    // Units of the same readings share a reading set: its number, 0 for the empty set, and the
    // readings of a set. Sets are few (a few thousand), so a search can work out what each does
    // with the typed text and look units up by their set.
    static int readingSetCount();
    static int readingSet(char16_t unit);
    static std::span<const std::uint16_t> setReadings(int set);

    // The family name a name starts with where it is read otherwise than its characters usually
    // are (单 shan, 尉迟 yuchi): how many units it takes, and the reading of each of them.
    struct FamilyName {
        int length = 0;
        std::uint16_t readings[2] = {};
    };
    static FamilyName familyName(std::u16string_view name);
    // The first units of those family names.
    static std::u16string familyNameStarts();
};

} // namespace zanvoro
