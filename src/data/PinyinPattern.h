#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zanvoro {

// Pinyin typed into a quick-search box, matched against a folded text (ASCII letters in lower
// case, as the cards' copy holds it). The text matches when a run of its characters takes up the
// whole typed text in order: each Chinese character the start of one of its readings (an initial,
// the whole syllable or any part of it from its start), each Latin letter or digit itself.
// Characters that are neither (punctuation, spaces, characters without a reading, those outside
// the basic plane) are passed over. At the start of a name, a family name read otherwise than
// usual (单 shan) is taken by its family reading only.
class PinyinPattern {
public:
    static constexpr std::size_t kMaxLength = 63; // typed letters a pattern holds

    // The typed text as the user entered it: case and spaces do not count, "ü" stands for "v".
    explicit PinyinPattern(std::u16string_view typed);

    // False when the text holds anything but ASCII letters, digits, spaces and "ü", is empty or
    // longer than kMaxLength letters: it is not pinyin, and only the text itself is searched.
    bool isUsable() const { return !m_letters.empty(); }
    const std::string& letters() const { return m_letters; }

    bool matches(std::u16string_view text, bool isName) const;

private:
    // The typed positions a character can take the pattern to from position p: bit q set when
    // the letters from p up to q are the start of one of its readings.
    std::uint64_t reachFromSet(std::uint64_t positions, const std::uint16_t* readings,
                               std::size_t count) const;
    bool canStart(char16_t unit) const { return (m_canStart[unit >> 6] >> (unit & 63)) & 1; }

    std::string m_letters;
    std::uint64_t m_done = 0;                 // the bit of the position past the last letter
    std::array<std::uint64_t, 128> m_latin{}; // per ASCII unit, the positions holding it
    std::vector<std::uint64_t> m_reach;       // per syllable and position, as reachFromSet
    std::vector<std::uint64_t> m_canStart;    // per code unit: whether it can take the first letter
};

} // namespace zanvoro
