#include "PinyinSpelling.h"

#include "PinyinTable.h"

#include <QList>

namespace zanvoro {
namespace {

bool isSyllable(const QString& letters, qsizetype from, qsizetype length) {
    if (length < 2)
        return false; // a lone a, e, o, n or m
    const QByteArray spelling = letters.mid(from, length).toLatin1();
    return PinyinTable::syllableId(
               std::string_view(spelling.constData(), static_cast<std::size_t>(spelling.size()))) >= 0;
}

// Whether the syllable at `from` starts with a vowel: within a word pinyin sets an apostrophe
// before such a syllable (Xi'an), so without one only the word's first may.
bool startsWithVowel(const QString& letters, qsizetype from) {
    return QStringLiteral("aeo").contains(letters.at(from));
}

// The word with each letter the engine confuses taken for the other: "g" before "i" read "q", "v"
// read "y" (keeping its case); the word itself when it has none.
QString swapped(const QString& word) {
    QString result = word;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        const QChar lower = c.toLower();
        const bool beforeI = i + 1 < result.size() && result.at(i + 1).toLower() == QLatin1Char('i');
        if (lower == QLatin1Char('g') && beforeI)
            result[i] = c.isUpper() ? QLatin1Char('Q') : QLatin1Char('q');
        else if (lower == QLatin1Char('v'))
            result[i] = c.isUpper() ? QLatin1Char('Y') : QLatin1Char('y');
    }
    return result;
}

// The fewest letters of a word that is mended.
constexpr qsizetype kShortest = 7;

// Whether the characters from `at` on, one reading each, spell the letters from `from` on.
bool spellsFrom(const QString& characters, qsizetype at, const QString& letters, qsizetype from) {
    if (at == characters.size())
        return from == letters.size();
    for (const std::uint16_t reading : PinyinTable::readings(characters.at(at).unicode())) {
        const std::string_view syllable = PinyinTable::syllable(reading);
        const QString spelled = QString::fromLatin1(syllable.data(), static_cast<qsizetype>(syllable.size()));
        if (QStringView(letters).mid(from).startsWith(spelled) &&
            spellsFrom(characters, at + 1, letters, from + spelled.size()))
            return true;
    }
    return false;
}

} // namespace

bool PinyinSpelling::spellsName(const QString& chinese, const QString& latin) {
    QString letters;
    for (const QChar c : latin)
        if (c.unicode() < 0x80 && c.isLetter())
            letters.append(c.toLower());
    if (chinese.size() < 2 || letters.isEmpty())
        return false;
    // The family name (one character or two) first, as in Chinese, or last, as in English.
    for (const qsizetype family : {0, 1, 2}) {
        if (family >= chinese.size())
            break;
        const QString order = chinese.mid(family) + chinese.left(family);
        if (spellsFrom(order, 0, letters, 0))
            return true;
    }
    return false;
}

bool PinyinSpelling::spellsSyllables(const QString& letters) {
    // reach[i]: the fewest syllables that spell the first i letters, -1 for none.
    QList<int> reach(letters.size() + 1, -1);
    reach[0] = 0;
    constexpr qsizetype kLongest = 6; // zhuang, shuang
    for (qsizetype end = 1; end <= letters.size(); ++end)
        for (qsizetype length = 2; length <= std::min(kLongest, end); ++length)
            if (reach[end - length] >= 0 && isSyllable(letters, end - length, length) &&
                (end == length || !startsWithVowel(letters, end - length)) &&
                (reach[end] < 0 || reach[end - length] + 1 < reach[end]))
                reach[end] = reach[end - length] + 1;
    return reach.back() >= 2;
}

QString PinyinSpelling::mended(const QString& text) {
    QString result = text;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= result.size(); ++i) {
        const bool letter = i < result.size() && result.at(i).unicode() < 0x80 && result.at(i).isLetter();
        if (letter && start < 0)
            start = i;
        if (letter || start < 0)
            continue;
        const QString word = result.mid(start, i - start);
        const QString other = swapped(word);
        // Short English words spell syllables too with a letter changed ("Vice" yi-ce, "Gina"
        // qi-na): only a word of a place or firm's length is mended.
        if (word.size() >= kShortest && other != word && !spellsSyllables(word.toLower()) &&
            spellsSyllables(other.toLower()))
            result.replace(start, word.size(), other);
        start = -1;
    }
    return result;
}

} // namespace zanvoro
