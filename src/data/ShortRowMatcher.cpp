/*
 * Splits a pattern such as "%ab%c%" into up to four pieces and broadcasts each of their units into
 * a vector. matches then places the pieces from left to right. placesOf tests one piece at sixteen
 * start positions at once, and texts longer than 16 units get a second test at text + 16. The
 * lowest allowed start wins, and the next piece must begin after it ends. Without SSE2 no piece is
 * built, so isUsable is false and matches answers nothing.
 */
#include "ShortRowMatcher.h"

#include <bit>
#include <cstdint>

namespace zanvoro {
namespace {

constexpr char16_t kAny = u'%';
constexpr char16_t kOne = u'_';

} // namespace

ShortRowMatcher::ShortRowMatcher(std::u16string_view foldedPattern) {
#ifdef __SSE2__
    // A pattern not wrapped in "%" leaves the piece count at 0. So does any return below, even
    // after some pieces were filled in.
    if (foldedPattern.size() < 2 || foldedPattern.front() != kAny || foldedPattern.back() != kAny)
        return;
    std::size_t count = 0;
    std::size_t start = 1;
    while (start < foldedPattern.size()) {
        const std::size_t end = foldedPattern.find(kAny, start);
        const std::u16string_view piece = foldedPattern.substr(start, end - start);
        start = end + 1;
        // Adjacent signs, as in "%a%%b%", give empty pieces, and these are skipped.
        if (piece.empty())
            continue;
        if (count == kMaxPieces || piece.size() > kMaxPieceUnits)
            return;
        Piece& made = m_pieces[count++];
        made.size = piece.size();
        for (std::size_t i = 0; i < piece.size(); ++i) {
            // A "_" unit is left out of the compares, so it fits any unit at its place.
            made.compared[i] = piece[i] != kOne;
            m_hasOne = m_hasOne || piece[i] == kOne;
            made.units[i] = _mm_set1_epi16(static_cast<short>(piece[i]));
        }
    }
    m_pieceCount = count;
#else
    (void)foldedPattern;
#endif
}

#ifdef __SSE2__
// Bit i is set when the piece fits at text + i, for i in [0, 16).
unsigned ShortRowMatcher::placesOf(const Piece& piece, const char16_t* text) {
    __m128i low = _mm_set1_epi16(-1);
    __m128i high = low;
    for (std::size_t k = 0; k < piece.size; ++k) {
        if (!piece.compared[k])
            continue;
        // The two loads read units k..k+7 and k+8..k+15. Called at text + 16 with k up to 7, the
        // last unit read is index 38, within kReadUnits.
        const auto* at = reinterpret_cast<const __m128i*>(text + k);
        low = _mm_and_si128(low, _mm_cmpeq_epi16(_mm_loadu_si128(at), piece.units[k]));
        high = _mm_and_si128(high, _mm_cmpeq_epi16(_mm_loadu_si128(at + 1), piece.units[k]));
    }
    // Saturating packing turns each all-ones 16-bit lane into one all-ones byte, so movemask
    // yields exactly one bit per start position.
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}

// Bit i is set when text[i] is half of a surrogate pair, for i in [0, 16).
unsigned ShortRowMatcher::surrogatesIn(const char16_t* text) {
    const __m128i highBits = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
    const auto* at = reinterpret_cast<const __m128i*>(text);
    // Masking with 0xF800 and comparing with 0xD800 catches every unit in D800..DFFF, both high
    // and low halves.
    const __m128i low = _mm_cmpeq_epi16(_mm_and_si128(_mm_loadu_si128(at), highBits), surrogate);
    const __m128i high = _mm_cmpeq_epi16(_mm_and_si128(_mm_loadu_si128(at + 1), highBits), surrogate);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}
#endif

std::optional<bool> ShortRowMatcher::matches(const char16_t* text, std::size_t length) const {
#ifdef __SSE2__
    // Places are counted in a 32-bit mask: the first sixteen from one compare, the next sixteen
    // only for a text that reaches them.
    const bool twoSteps = length > 16;
    // Example: length 5 gives 0b11111. The shift is done in 64 bits so that length 32 gives all 32
    // bits.
    const auto inText = static_cast<std::uint32_t>((std::uint64_t{1} << length) - 1);
    if (m_hasOne) {
        std::uint32_t surrogates = surrogatesIn(text);
        if (twoSteps)
            surrogates |= surrogatesIn(text + 16) << 16;
        if ((surrogates & inText) != 0)
            return std::nullopt;
    }
    std::size_t from = 0;
    for (std::size_t p = 0; p < m_pieceCount; ++p) {
        const Piece& piece = m_pieces[p];
        if (length < from + piece.size)
            return false;
        const std::size_t last = length - piece.size; // at most 31
        std::uint32_t places = placesOf(piece, text);
        if (twoSteps)
            places |= placesOf(piece, text + 16) << 16;
        // Bits 0..last keep the piece inside the text, and bits from upward keep it after the
        // previous piece. Example: length 10 and a piece of size 2 give last 8, so a previous
        // piece ending at 5 allows starts 5 to 8. The check above guarantees from + size <= length
        // <= 32, so from is at most 31 and the shift is defined.
        places &= static_cast<std::uint32_t>((std::uint64_t{2} << last) - 1) & (~std::uint32_t{0} << from);
        if (places == 0)
            return false;
        // The next piece may start right where this one ends.
        from = static_cast<std::size_t>(std::countr_zero(places)) + piece.size;
    }
    return true;
#else
    (void)text;
    (void)length;
    return std::nullopt;
#endif
}

} // namespace zanvoro
