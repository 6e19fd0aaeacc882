#include "RepeatedTexts.h"

#include <bit>
#include <functional>
#include <string_view>

namespace zanvoro {

RepeatedTexts RepeatedTexts::of(const char16_t* text, const std::uint32_t* starts, std::size_t rows,
                                std::vector<std::uint32_t>& room) {
    RepeatedTexts texts;
    const std::size_t mostTexts = rows / kRowsPerText;
    if (mostTexts == 0 || room.size() != rows)
        return texts;
    const auto rowText = [&](std::size_t row) {
        return std::u16string_view(text + starts[row], starts[row + 1] - 1 - starts[row]);
    };
    // Open addressing over the texts' first rows (plus one; 0 is a free slot), at most half full:
    // all that is made before it is known whether the texts repeat enough.
    const std::size_t slots = std::bit_ceil(2 * mostTexts + 2);
    std::vector<std::uint32_t> firstRowPlusOne(slots, 0);
    // The slot of a row's text: the one that holds it, or the free one where it goes.
    const auto slotOf = [&](std::size_t row) {
        const std::u16string_view value = rowText(row);
        std::size_t slot = std::hash<std::u16string_view>{}(value) & (slots - 1);
        while (firstRowPlusOne[slot] != 0 && rowText(firstRowPlusOne[slot] - 1) != value)
            slot = (slot + 1) & (slots - 1);
        return slot;
    };
    std::size_t count = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        const std::size_t slot = slotOf(row);
        if (firstRowPlusOne[slot] != 0)
            continue;
        if (count == mostTexts)
            return texts; // too many distinct texts
        firstRowPlusOne[slot] = static_cast<std::uint32_t>(row + 1);
        ++count;
    }
    // Numbered in the order they first occur; a row after the first of its text takes the
    // number given there.
    texts.m_firstRows.reserve(count);
    for (std::size_t row = 0; row < rows; ++row) {
        const std::size_t first = firstRowPlusOne[slotOf(row)] - 1;
        if (first == row) {
            room[row] = static_cast<std::uint32_t>(texts.m_firstRows.size());
            texts.m_firstRows.push_back(static_cast<std::uint32_t>(row));
        } else {
            room[row] = room[first];
        }
    }
    texts.m_textOf = std::move(room);
    room.clear();
    return texts;
}

} // namespace zanvoro
