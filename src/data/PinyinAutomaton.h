#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace zanvoro {

class PinyinPattern;

// Typed pinyin made, once per search, into an automaton that reads a buffer of texts a code unit
// at a time. Units that do the same to the typed letters share a class (most characters do
// nothing to them); the class and the letters taken so far give the next state. A scan is then two
// table lookups per unit, whatever the readings of the characters. It finds what
// PinyinPattern::matches finds; a name that starts with a family name read otherwise than usual
// (单 shan) is handed to the pattern itself.
class PinyinAutomaton {
public:
    // The rows a scan reads. text holds their texts one after another, each followed by a NUL;
    // row r's text starts at starts[r], and the entry after the last row is just past its NUL.
    // startLetters holds PinyinTable::startLetters of each row's text.
    struct Rows {
        const char16_t* text = nullptr;
        const std::uint32_t* starts = nullptr;
        const std::uint32_t* startLetters = nullptr;
    };

    // names: the texts are names, read with their family name.
    PinyinAutomaton(const PinyinPattern& pattern, bool names);

    // False when the typed text needs more classes or states than the tables hold (long texts,
    // such as a whole company name): scan then has the pattern match the rows that hold the
    // letters it needs, which for such a text are few.
    bool isUsable() const { return !m_next.empty(); }
    // The letters every matching text has among its start letters.
    std::uint32_t neededLetters() const { return m_needed; }

    // Appends to found the rows in [begin, end) whose text matches, in order. False when
    // cancelled. Any number of threads may scan at once.
    bool scan(const Rows& rows, int begin, int end, const std::atomic_bool& cancelled,
              std::vector<std::uint32_t>& found) const;
    // As scan, the rows listed (rising), one by one and without a look at their start letters,
    // which the caller has made (rows.startLetters is not read).
    bool scanListed(const Rows& rows, const std::vector<std::uint32_t>& listed,
                    const std::atomic_bool& cancelled, std::vector<std::uint32_t>& found) const;

private:
    // One stretch of the text read by readRuns.
    struct Run {
        std::size_t start = 0; // its first unit
        std::size_t units = 0;
        std::size_t state = 0;
        // The places in the run (units from start) where rows settled, one per row at most.
        std::uint32_t* settled = nullptr;
        std::uint32_t* end = nullptr;
    };
    static constexpr std::size_t kRuns = 4;

    // Every unit of the rows, in kRuns runs side by side.
    bool readRuns(const Rows& rows, std::size_t begin, std::size_t end, const std::atomic_bool& cancelled,
                  std::vector<std::uint32_t>& found) const;
    // The rows listed, one by one.
    bool readRows(const Rows& rows, const std::vector<std::uint32_t>& listed,
                  const std::atomic_bool& cancelled, std::vector<std::uint32_t>& found) const;
    // The pattern itself on the rows listed, for an automaton that is not usable.
    bool matchRows(const Rows& rows, const std::vector<std::uint32_t>& listed,
                   const std::atomic_bool& cancelled, std::vector<std::uint32_t>& found) const;
    // Whether a row that settled at unit at matches.
    bool settledRowMatches(const Rows& rows, std::size_t row, std::size_t at) const;
    // The row of [row, end) whose text holds the unit at at.
    static std::size_t rowHolding(const std::uint32_t* starts, std::size_t row, std::size_t end,
                                  std::size_t at);

    const PinyinPattern& m_pattern;
    bool m_names;
    std::uint32_t m_needed = 0;
    std::vector<std::uint8_t> m_classOfUnit; // per code unit
    std::size_t m_classes = 0;
    // Per state and class the next state, at 2 * (state * m_classes + class). A state is written
    // as its first entry's place, so that the next lookup needs no multiplication, plus 1 where a
    // row settles on the way in; each entry is there twice, for a state with and without that 1.
    // State 0 is a row's start, state 1 a row settled (matched, or to be judged by the pattern)
    // up to its end.
    std::vector<std::uint16_t> m_next;
    std::vector<std::uint8_t> m_asksPattern; // per class: 1 for a family name's first unit
};

} // namespace zanvoro
