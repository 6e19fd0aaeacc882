#include "LikePattern.h"

#include "UnitSearch.h"

namespace zanvoro {
namespace {

constexpr char16_t kAny = u'%';
constexpr char16_t kOne = u'_';

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// The position after the character that starts at position at.
std::size_t nextCharacter(std::u16string_view text, std::size_t at) {
    if (isHighSurrogate(text[at]) && at + 1 < text.size() && isLowSurrogate(text[at + 1]))
        return at + 2;
    return at + 1;
}

bool hasLoneSurrogate(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
            ++i;
        else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i]))
            return true;
    }
    return false;
}

} // namespace

LikePattern::LikePattern(const QString& pattern)
    : m_pattern(foldText(pattern)) {
    m_usable = pattern.toUtf8().size() <= kMaxUtf8Bytes && !hasLoneSurrogate(m_pattern);
    std::size_t runStart = 0;
    for (std::size_t i = 0; i <= m_pattern.size(); ++i) {
        const bool wildcard = i == m_pattern.size() || m_pattern[i] == kAny || m_pattern[i] == kOne;
        if (!wildcard)
            continue;
        if (i > runStart)
            m_literals.push_back(m_pattern.substr(runStart, i - runStart));
        if (i - runStart > m_literal.size())
            m_literal = m_pattern.substr(runStart, i - runStart);
        if (i < m_pattern.size() && m_pattern[i] == kOne)
            ++m_underscores;
        if (i < m_pattern.size() && m_pattern[i] == kAny)
            m_hasAnyRun = true;
        runStart = i + 1;
    }
    m_contains = !m_literal.empty() && m_pattern.size() == m_literal.size() + 2 &&
                 m_pattern.front() == kAny && m_pattern.back() == kAny;
}

std::u16string LikePattern::foldText(QStringView text) {
    std::u16string folded(text.utf16(), static_cast<std::size_t>(text.size()));
    const std::size_t end = folded.find(char16_t(0));
    if (end != std::u16string::npos)
        folded.resize(end);
    for (char16_t& unit : folded)
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit + (u'a' - u'A'));
    return folded;
}

qsizetype LikePattern::characterCount(std::u16string_view text) {
    qsizetype count = 0;
    for (std::size_t i = 0; i < text.size(); i = nextCharacter(text, i))
        ++count;
    return count;
}

bool LikePattern::matches(std::u16string_view text) const {
    return m_underscores == 0 ? matchesRuns(text) : matchesGreedily(text);
}

bool LikePattern::matchesRuns(std::u16string_view text) const {
    // Without "_" the runs between the "%" only have to appear in order: the first at the start
    // and the last at the end unless a "%" stands there, the others each at its leftmost place
    // after the one before, which leaves the most room for the rest. A run holds no lone
    // surrogate, so one found by its code units starts and ends on whole characters.
    if (!m_hasAnyRun)
        return text == std::u16string_view(m_pattern);
    std::size_t first = 0;
    std::size_t last = m_literals.size();
    std::size_t from = 0;
    std::size_t to = text.size();
    if (m_pattern.front() != kAny) {
        if (!text.starts_with(m_literals.front()))
            return false;
        from = m_literals.front().size();
        ++first;
    }
    if (m_pattern.back() != kAny) {
        const std::u16string& run = m_literals.back();
        if (to - from < run.size() || !text.ends_with(run))
            return false;
        to -= run.size();
        --last;
    }
    for (std::size_t i = first; i < last; ++i) {
        const std::size_t at = unitsearch::findRun(text, from, to, m_literals[i]);
        if (at == to)
            return false;
        from = at + m_literals[i].size();
    }
    return true;
}

bool LikePattern::matchesGreedily(std::u16string_view text) const {
    // Greedy matching that goes back to the last "%" on a mismatch. "%" and "_" advance by whole
    // characters, so a run of plain characters is always compared from a character's start, and
    // comparing code units is then comparing characters.
    const std::u16string_view pattern = m_pattern;
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t resumePattern = std::u16string_view::npos;
    std::size_t resumeText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == kOne) {
            ++p;
            t = nextCharacter(text, t);
        } else if (p < pattern.size() && pattern[p] == kAny) {
            resumePattern = ++p;
            resumeText = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (resumePattern != std::u16string_view::npos) {
            p = resumePattern;
            resumeText = nextCharacter(text, resumeText);
            t = resumeText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == kAny)
        ++p;
    return p == pattern.size();
}

} // namespace zanvoro
