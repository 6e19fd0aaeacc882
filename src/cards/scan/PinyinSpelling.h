#pragma once

#include <QString>

namespace zanvoro {

// Chinese names of places and firms spelled in pinyin on a card (Chongqing, Jinqiao, Xueyuan), in
// its English lines, e-mail and web addresses, where the text engine reads a letter for one of like
// shape: a "q" before "i" for "g", a "y" for "v". Pinyin has no "gi" and no "v" but in "lv" and
// "nv", so a word no syllables spell as read, that they spell with such a letter taken for the
// other, is set right.
class PinyinSpelling {
public:
    // The text with each such word of seven letters or more mended; other words (English ones
    // among them) as they are.
    static QString mended(const QString& text);
    // Whether a Chinese name, one reading of each character, spells a name in Latin letters (the
    // name of a card's English side): family name first or last, case, spaces and marks aside.
    static bool spellsName(const QString& chinese, const QString& latin);
    // Whether the letters (lower case) are pinyin syllables one after another, two or more, none
    // of them a lone vowel or consonant and none but the first starting with a vowel (else English
    // words would pass: "Avenue" as a-ve-nu-e, "Enqineer" as en-qi-ne-er).
    static bool spellsSyllables(const QString& letters);
};

} // namespace zanvoro
