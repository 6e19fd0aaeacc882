#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zanvoro {

// The distinct texts of a column of the cards' copy, where they repeat (colleagues share their
// company's name): a search that reads every text anew (typed pinyin) can then read each distinct
// text once and give every row its text's answer.
class RepeatedTexts {
public:
    // Rows per distinct text a column needs on the average before its texts are counted: fewer,
    // and reading each text once saves too little for the numbers kept per row.
    static constexpr std::size_t kRowsPerText = 4;

    // The texts of rows rows laid out as the copy holds them: row r's text starts at starts[r]
    // and ends before the NUL at starts[r + 1] - 1. Empty (no numbers) where the rows hold more
    // than one distinct text per kRowsPerText rows. room, a vector of rows entries, gives its
    // memory to the rows' numbers (it is left empty) where the texts repeat enough, and is left as
    // it was otherwise: the copy reads a million cards near the limit of its memory.
    static RepeatedTexts of(const char16_t* text, const std::uint32_t* starts, std::size_t rows,
                            std::vector<std::uint32_t>& room);

    bool isEmpty() const { return m_firstRows.empty(); }
    // Per row, the number of its text; texts are numbered in the order they first occur.
    const std::vector<std::uint32_t>& textOf() const { return m_textOf; }
    // Per text, the first row that holds it (rising with the text's number).
    const std::vector<std::uint32_t>& firstRows() const { return m_firstRows; }

private:
    std::vector<std::uint32_t> m_textOf;
    std::vector<std::uint32_t> m_firstRows;
};

} // namespace zanvoro
