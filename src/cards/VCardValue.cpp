/*
 * Converts vCard property text between its escaped and plain forms, and cuts escaped text into
 * pieces. A reader calls split on the raw text first, since it still sees which separators are
 * escaped, then calls unescape on each piece; escape is the reverse step used when writing.
 */
#include "VCardValue.h"

namespace zanvoro {

QString VCardValue::unescape(QStringView text, VCardVersion version) {
    // Text with no backslash has nothing to undo and is returned as a copy without being walked.
    if (!text.contains(QLatin1Char('\\')))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash that is the last character has nothing after it and is kept, so "a\" stays
        // "a\".
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[i + 1];
        if (next == QLatin1Char('\\') || next == QLatin1Char(';') || next == QLatin1Char(',') ||
            next == QLatin1Char(':')) {
            out += next;
            ++i;
        } else if (version != VCardVersion::V21 && (next == QLatin1Char('n') || next == QLatin1Char('N'))) {
            out += QLatin1Char('\n');
            ++i;
        } else {
            // Only the backslash is added here; the character after it is added on the next pass,
            // so "\t" comes out as "\t".
            out += c;
        }
    }
    return out;
}

QString VCardValue::escape(QStringView text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\\n");
            // A CR LF pair gives one "\n", not two: "a\r\nb" becomes "a\nb".
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

QList<QStringView> VCardValue::split(QStringView text, QChar separator) {
    QList<QStringView> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character after a backslash is skipped, so an escaped separator never splits:
        // "a\;b;c" split on ';' gives "a\;b" and "c".
        if (text[i] == QLatin1Char('\\'))
            ++i;
        else if (text[i] == separator) {
            pieces.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // The last piece is always added, so empty text gives one empty piece and a trailing separator
    // gives an empty last piece.
    pieces.append(text.mid(start));
    return pieces;
}

} // namespace zanvoro
