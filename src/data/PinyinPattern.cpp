/*
 * Folds typed pinyin into lower-case letters, then works out for every syllable and every typed
 * position which later positions that syllable's spelling can carry the match to. It also builds a
 * bitset of the code units that can take the first letter. matches() walks a folded text once,
 * keeping the typed positions reached so far as a 64-bit mask. Latin units move the mask on
 * through m_latin, and Chinese units move it through the per-syllable masks via reachFromSet. The
 * text matches as soon as the bit past the last letter turns up.
 */
#include "PinyinPattern.h"

#include "PinyinTable.h"

#include <bit>

namespace zanvoro {

namespace {

bool isLatin(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9');
}

} // namespace

PinyinPattern::PinyinPattern(std::u16string_view typed) {
    for (char16_t unit : typed) {
        if (unit == u' ')
            continue;
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
        else if (unit == u'ü' || unit == u'Ü')
            unit = u'v';
        // Capping at kMaxLength keeps the bit past the last letter, 1 << size, within 64 bits. A
        // unit that is not pinyin, or a 64th letter, leaves the pattern empty and so unusable.
        if (!isLatin(unit) || m_letters.size() == kMaxLength) {
            m_letters.clear();
            return;
        }
        m_letters += static_cast<char>(unit);
    }
    if (m_letters.empty())
        return;
    const std::size_t size = m_letters.size();
    m_done = std::uint64_t{1} << size;
    for (std::size_t p = 0; p < size; ++p)
        m_latin[static_cast<unsigned char>(m_letters[p])] |= std::uint64_t{1} << p;

    const int syllables = PinyinTable::syllableCount();
    m_reach.assign(static_cast<std::size_t>(syllables) * size, 0);
    for (int s = 0; s < syllables; ++s) {
        const std::string_view spelling = PinyinTable::syllable(s);
        for (std::size_t p = 0; p < size; ++p) {
            std::uint64_t reach = 0;
            // Each leading letter of the spelling that matches sets the bit just after it.
            // Example: with typed "zhg", syllable "zhang" at p = 0 matches z and h, then stops at
            // a against g, giving bits 1 and 2.
            for (std::size_t k = 0; k < spelling.size() && p + k < size && spelling[k] == m_letters[p + k];
                 ++k)
                reach |= std::uint64_t{1} << (p + k + 1);
            m_reach[static_cast<std::size_t>(s) * size + p] = reach;
        }
    }

    m_canStart.assign(0x10000 / 64, 0);
    const auto mark = [this](unsigned unit) { m_canStart[unit >> 6] |= std::uint64_t{1} << (unit & 63); };
    mark(static_cast<unsigned char>(m_letters[0]));
    if (m_letters[0] >= 'a' && m_letters[0] <= 'z') {
        const std::uint32_t initial = std::uint32_t{1} << (m_letters[0] - 'a');
        // Units from 0x80 on can start a match when one of their readings begins with the first
        // letter. A first letter that is a digit is started only by that digit itself.
        for (unsigned unit = 0x80; unit < 0x10000; ++unit)
            if (PinyinTable::initials(static_cast<char16_t>(unit)) & initial)
                mark(unit);
    }
}

std::uint64_t PinyinPattern::reachFromSet(std::uint64_t positions, const std::uint16_t* readings,
                                          std::size_t count) const {
    const std::size_t size = m_letters.size();
    std::uint64_t reach = 0;
    while (positions) {
        // Visits each set bit from the lowest up, clearing it as it goes.
        const std::size_t p = static_cast<std::size_t>(std::countr_zero(positions));
        positions &= positions - 1;
        for (std::size_t i = 0; i < count; ++i)
            reach |= m_reach[readings[i] * size + p];
    }
    return reach;
}

bool PinyinPattern::matches(std::u16string_view text, bool isName) const {
    if (m_letters.empty())
        return false;
    std::size_t i = 0;
    // Skips ahead to the first unit that could begin a match.
    while (i < text.size() && !canStart(text[i]))
        ++i;
    if (i == text.size())
        return false;
    const PinyinTable::FamilyName family = isName ? PinyinTable::familyName(text) : PinyinTable::FamilyName{};
    std::uint64_t reached = 0; // positions reached before the unit at i
    for (; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // Bit 0 is added each time so a match can begin anew at this unit. Continuing the example,
        // a unit read zhang takes {0} to {1,2}. A next unit read guo takes {0,1,2} to bit 3 from p
        // = 2, which is m_done for "zhg", so the text matches.
        const std::uint64_t from = reached | 1;
        if (unit < 0x80) {
            if (!isLatin(unit))
                continue; // passed over: what was reached stays reached
            // Each reached position holding this letter moves on by one. The text is taken as
            // already folded, so an ASCII capital is not Latin here and is passed over.
            reached = (from & m_latin[unit]) << 1;
        } else if (static_cast<int>(i) < family.length) {
            reached = reachFromSet(from, &family.readings[i], 1);
        } else {
            const auto readings = PinyinTable::readings(unit);
            if (readings.empty())
                continue;
            reached = reachFromSet(from, readings.data(), readings.size());
        }
        if (reached & m_done)
            return true;
        if (!reached) {
            // Nothing under way: the next match starts at a unit that takes the first letter.
            while (i + 1 < text.size() && !canStart(text[i + 1]))
                ++i;
        }
    }
    return false;
}

} // namespace zanvoro
