#pragma once

#include <QString>

namespace zanvoro {

// Chinese names of places and firms spelled in pinyin on a card (Chongqing, Jinqiao, Xueyuan), in
// its English lines, e-mail and web addresses, where the text engine reads a letter for one of like
// shape: a "q" before "i" for "g", a "y" for "v". A word the card's Chinese characters do not
// spell as read, that characters standing together on the card spell with such a letter taken for
// the other, is set right; so is one that with such a letter taken for the other is a word of the
// card read elsewhere (an English card's e-mail domain, its firm's name read right in the company).
class PinyinSpelling {
public:
    // The text with each such word of five letters or more mended, `card` being the card's text;
    // other words (English ones among them) as they are.
    static QString mended(const QString& text, const QString& card);
    // Whether a Chinese name, one reading of each character, spells a name in Latin letters (the
    // name of a card's English side): family name first or last, case, spaces and marks aside.
    static bool spellsName(const QString& chinese, const QString& latin);
};

} // namespace zanvoro
