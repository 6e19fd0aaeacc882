/*
 * Tells Chinese characters apart and tidies text read off a card in two passes: the first makes
 * full-width ASCII ordinary and every space a plain one, the second drops the spaces that do not
 * belong.
 */
#include "ScanText.h"

namespace zanvoro {
namespace {

bool isWide(QChar c) {
    const char16_t u = c.unicode();
    return ScanText::isHan(c) || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF);
}

} // namespace

bool ScanText::isHan(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF);
}

bool ScanText::hasHan(const QString& text) {
    for (QChar c : text)
        if (isHan(c))
            return true;
    return false;
}

QString ScanText::tidy(const QString& text) {
    QString narrow;
    narrow.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Full-width '!' to '~' lie 0xFEE0 above ASCII (0xFF21 'Ａ' to 0x41 'A'). The full-width
        // colon, parentheses and comma stay as they are, and so count as wide below.
        if (u >= 0xFF01 && u <= 0xFF5E && u != 0xFF1A && u != 0xFF08 && u != 0xFF09 && u != 0xFF0C)
            narrow.append(QChar(static_cast<char16_t>(u - 0xFEE0))); // full-width ASCII
        else if (u == 0x3000 || c.isSpace())
            narrow.append(QLatin1Char(' '));
        else
            narrow.append(c);
    }
    QString result;
    result.reserve(narrow.size());
    for (qsizetype i = 0; i < narrow.size(); ++i) {
        const QChar c = narrow.at(i);
        if (c != QLatin1Char(' ')) {
            result.append(c);
            continue;
        }
        // Leading spaces and all but the first of a run are dropped.
        if (result.isEmpty() || result.back() == QLatin1Char(' '))
            continue;
        qsizetype next = i + 1;
        while (next < narrow.size() && narrow.at(next) == QLatin1Char(' '))
            ++next;
        // The space is dropped when the character before it or the next non-space is wide. A
        // trailing space is kept here and trimmed at the end.
        if (next < narrow.size() && (isWide(result.back()) || isWide(narrow.at(next))))
            continue;
        // Digits the engine spaced apart inside Chinese text ("学府路1 6 3号").
        if (next < narrow.size() && result.back().isDigit() && narrow.at(next).isDigit() && hasHan(narrow))
            continue;
        result.append(c);
    }
    return result.trimmed();
}

} // namespace zanvoro
