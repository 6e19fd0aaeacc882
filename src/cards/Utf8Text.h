#pragma once

#include <QByteArrayView>

namespace zanvoro {

// Small questions about valid UTF-8 text answered on its bytes, as the toolkit would answer them
// on the same text: where a character starts and ends, blanks as QChar::isSpace judges them.
class Utf8Text {
public:
    // The code point that starts at `at`, and `at` moved past it.
    static char32_t codePoint(QByteArrayView utf8, qsizetype& at);
    // Without the blanks at either end, as QString::trimmed() drops them.
    static QByteArrayView trimmed(QByteArrayView utf8);
    static bool isBlank(QByteArrayView utf8) { return trimmed(utf8).isEmpty(); }
    // Whether any character is a Chinese character (of the Han script).
    static bool hasHan(QByteArrayView utf8);
    static bool isAscii(QByteArrayView bytes);
};

} // namespace zanvoro
