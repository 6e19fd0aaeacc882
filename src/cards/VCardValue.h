#pragma once

#include "VCardVersion.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace zanvoro {

// The text of a property value: backslash escapes, and the splitting of structured values (N, ADR,
// ORG: parts on ';') and lists (CATEGORIES: items on ','). Splitting looks only at separators that
// are not escaped, so it runs on the escaped text, and each piece is unescaped after.
class VCardValue {
public:
    // "\\", "\;", "\," and "\:" (which some writers put before a colon) stand for the character;
    // "\n" and "\N" for a line break, except in 2.1, which writes line breaks in quoted-printable
    // and keeps "\n" as it is. Any other backslash stays as it is.
    static QString unescape(QStringView text, VCardVersion version);
    // Backslash, comma, semicolon and line breaks (CR LF, LF or CR, each one "\n").
    static QString escape(QStringView text);
    // Pieces between the separators that are not escaped; the pieces keep their escapes.
    static QList<QStringView> split(QStringView text, QChar separator);
};

} // namespace zanvoro
