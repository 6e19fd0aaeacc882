#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace zanvoro {

// A pattern of the engine's LIKE operator as the card list uses it (no escape character), matched
// in memory with the engine's own rules: "%" stands for any run of characters, "_" for exactly one
// character (a code point, so a character outside the basic plane counts as one), ASCII letters
// match without regard to case and every other character only itself, and a NUL character ends
// the pattern and the text alike.
//
// Texts are given folded (foldText), so that matching compares code units only.
class LikePattern {
public:
    // The engine refuses longer patterns (in UTF-8 bytes) with an error.
    static constexpr qsizetype kMaxUtf8Bytes = 50000;

    explicit LikePattern(const QString& pattern);

    // False when the engine would answer otherwise than this matcher: a pattern it refuses as too
    // long, or one holding a lone surrogate (no character at all). Ask the engine then.
    bool isUsable() const { return m_usable; }
    // The pattern holds no plain character: it is "%" and "_" only (or empty).
    bool isWildcardsOnly() const { return m_literal.empty(); }
    // A "%" stands anywhere in the pattern.
    bool hasAnyRun() const { return m_hasAnyRun; }
    // The number of "_": the least number of characters a matching text has.
    int minimumLength() const { return m_underscores; }
    // The runs of plain characters, every one of which a matching text contains.
    const std::vector<std::u16string>& literals() const { return m_literals; }
    // The pattern is "%", a run of plain characters, "%": a text matches when it contains the run.
    bool isContains() const { return m_contains; }

    bool matches(std::u16string_view foldedText) const;
    // The pattern as it matches: cut at its first NUL, ASCII letters in lower case.
    std::u16string_view folded() const { return m_pattern; }

    // A text as the matcher reads it: cut at its first NUL, ASCII letters in lower case.
    static std::u16string foldText(QStringView text);
    // The number of characters (code points) in a text.
    static qsizetype characterCount(std::u16string_view text);

private:
    bool matchesRuns(std::u16string_view text) const;
    bool matchesGreedily(std::u16string_view text) const;

    std::u16string m_pattern;
    std::u16string m_literal; // the longest run
    std::vector<std::u16string> m_literals;
    int m_underscores = 0;
    bool m_hasAnyRun = false;
    bool m_contains = false;
    bool m_usable = true;
};

} // namespace zanvoro
