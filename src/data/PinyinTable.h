#pragma once

#include <cstdint>
#include <span>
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

    // The family name a name starts with where it is read otherwise than its characters usually
    // are (单 shan, 尉迟 yuchi): how many units it takes, and the reading of each of them.
    struct FamilyName {
        int length = 0;
        std::uint16_t readings[2] = {};
    };
    static FamilyName familyName(std::u16string_view name);
};

} // namespace zanvoro
