#pragma once

#include <QList>
#include <QString>

namespace zanvoro {

// One reading of a line by the text engine: its text and how sure the engine was, 0..100.
struct TextReading {
    QString text;
    float confidence = 0;
};

// The readings of one line read several ways (at several sizes, as a line and as a raw line), and
// the one taken.
class LineReadings {
public:
    // The reading the engine was surest of (the first of those it was as sure of). Where that is
    // a Chinese name's shape, two to four characters, that does not start with a family name, and
    // another reading of as many characters does, it takes that reading's first character: the
    // engine misreads a family name's character (雇 for 廖) on some readings and not on others.
    static TextReading chosen(const QList<TextReading>& readings);
};

} // namespace zanvoro
