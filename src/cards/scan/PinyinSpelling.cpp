#include "PinyinSpelling.h"

#include "PinyinTable.h"

namespace zanvoro {
namespace {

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
constexpr qsizetype kShortest = 5;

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

// The letters of a text in small letters, without spaces and marks.
QString lettersOf(const QString& text) {
    QString letters;
    for (const QChar c : text)
        if (c.unicode() < 0x80 && c.isLetter())
            letters.append(c.toLower());
    return letters;
}

// Whether two or more characters standing together in the text spell the letters, one reading each.
bool spelledIn(const QString& chinese, const QString& letters) {
    for (qsizetype at = 0; at + 1 < chinese.size(); ++at)
        for (qsizetype count = 2; at + count <= chinese.size() && count <= letters.size(); ++count)
            if (spellsFrom(chinese.mid(at, count), 0, letters, 0))
                return true;
    return false;
}

// Whether the letters are a word of the text (its Latin letters standing together), in any case.
bool wordIn(const QString& text, const QString& letters) {
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool letter = i < text.size() && text.at(i).unicode() < 0x80 && text.at(i).isLetter();
        if (letter && start < 0)
            start = i;
        if (letter || start < 0)
            continue;
        if (i - start == letters.size() &&
            QStringView(text).mid(start, i - start).compare(letters, Qt::CaseInsensitive) == 0)
            return true;
        start = -1;
    }
    return false;
}

} // namespace

bool PinyinSpelling::spellsName(const QString& chinese, const QString& latin) {
    const QString letters = lettersOf(latin);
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

QString PinyinSpelling::mended(const QString& text, const QString& card) {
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
        if (word.size() >= kShortest && other != word && !spelledIn(card, lettersOf(word)) &&
            (spelledIn(card, lettersOf(other)) || wordIn(card, other)))
            result.replace(start, word.size(), other);
        start = -1;
    }
    return result;
}

} // namespace zanvoro
