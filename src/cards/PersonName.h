#pragma once

#include <QByteArrayView>
#include <QString>

namespace zanvoro {

// A person's name as family name and given name, for the N property of a vCard. A Chinese name
// is split after its surname: one character, or two for the compound surnames (欧阳, 司马, 诸葛
// ...); a foreign name in Chinese characters (约翰·史密斯) at its last middle dot, the family name
// last. A name in Latin letters is split at its last space, the family name last. A name of one
// word is all family name.
struct PersonName {
    QString family;
    QString given;

    static PersonName split(const QString& name);
    // The same split for a name given as UTF-8 that is Chinese characters alone (of the common
    // block), found without making any text: the family name is the first `familyBytes` bytes.
    // False for any other name, which split() then takes.
    static bool splitChinese(QByteArrayView utf8, qsizetype& familyBytes);
    // The whole name again: a Chinese family name before the given name, with nothing between;
    // otherwise the given name, a space and the family name. (FN keeps a name as it was written;
    // this is for a vCard that has only N.)
    static QString join(const QString& family, const QString& given);
    // Whether two characters are a compound surname (欧阳, 司马).
    static bool isCompoundSurname(QStringView text);

    bool operator==(const PersonName&) const = default;
};

} // namespace zanvoro
