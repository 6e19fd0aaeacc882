#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zanvoro {

// Matches a folded pattern of the form "%a%b%…%" (each piece plain units and "_", as every quick
// search is) against a short text with a few vector compares per piece instead of a walk through
// the text: each piece is placed at the first place it fits after the one before, which leaves
// the most room for the rest. A "_" is one code unit here, so a text holding a surrogate is left
// to the full matcher when the pattern has one.
class ShortRowMatcher {
public:
    static constexpr std::size_t kMaxUnits = 32;  // the longest text it matches
    static constexpr std::size_t kReadUnits = 40; // units read from the text's start
    static constexpr std::size_t kMaxPieces = 4;
    static constexpr std::size_t kMaxPieceUnits = 8;

    explicit ShortRowMatcher(std::u16string_view foldedPattern);

    // False when the pattern is not of that form, or has more or longer pieces.
    bool isUsable() const { return m_pieceCount > 0; }
    // Whether the text of length units at text matches, or nothing when it cannot tell. Needs
    // length <= kMaxUnits and kReadUnits units readable from text.
    std::optional<bool> matches(const char16_t* text, std::size_t length) const;

private:
#ifdef __SSE2__
    struct Piece {
        __m128i units[kMaxPieceUnits] = {};
        std::array<bool, kMaxPieceUnits> compared{};
        std::size_t size = 0;
    };
    static unsigned placesOf(const Piece& piece, const char16_t* text);
    static unsigned surrogatesIn(const char16_t* text);

    std::array<Piece, kMaxPieces> m_pieces{};
#endif
    std::size_t m_pieceCount = 0;
    bool m_hasOne = false; // some piece holds "_"
};

} // namespace zanvoro
