#pragma once

#include <bit>
#include <cstddef>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zanvoro::unitsearch {

// How far ahead of a scan its memory is asked for. The search reads tens of megabytes front to
// back, and on the machines measured the hardware's own read-ahead left it waiting on memory for
// two thirds of its time; asking ahead made a pass over the buffer three times as fast.
constexpr std::size_t kPrefetchBytes = 4096;

template <typename T> inline void prefetchAhead(const T* at) {
    __builtin_prefetch(reinterpret_cast<const char*>(at) + kPrefetchBytes);
}

// The first place in [from, end) that holds unit, or end. Hits in a dense search are often a few
// units on, where a call into a general search costs more than the search.
inline const char16_t* findUnit(const char16_t* from, const char16_t* end, char16_t unit) {
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    for (; end - from >= 8; from += 8) {
        prefetchAhead(from);
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted));
        if (mask != 0)
            return from + (std::countr_zero(static_cast<unsigned>(mask)) / 2);
    }
#endif
    for (; from < end; ++from)
        if (*from == unit)
            return from;
    return end;
}

// Whether the units at text are run's; runs are short, so a loop beats a call.
inline bool sameUnits(const char16_t* text, std::u16string_view run) {
    for (std::size_t i = 0; i < run.size(); ++i)
        if (text[i] != run[i])
            return false;
    return true;
}

// The first place at or after from where run starts, within [from, to), or to.
inline std::size_t findRun(std::u16string_view text, std::size_t from, std::size_t to,
                           std::u16string_view run) {
    const char16_t* const units = text.data();
    while (from + run.size() <= to) {
        const auto at =
            static_cast<std::size_t>(findUnit(units + from, units + to - run.size() + 1, run[0]) - units);
        if (at + run.size() > to)
            break;
        if (sameUnits(units + at, run))
            return at;
        from = at + 1;
    }
    return to;
}

} // namespace zanvoro::unitsearch
