#pragma once

#include <QString>

namespace zanvoro {

// Small text helpers of the card reading.
namespace ScanText {
// A Chinese character (CJK unified ideographs and their extension A).
bool isHan(QChar c);
// Whether the text has a Chinese character.
bool hasHan(const QString& text);
// The text as the fields want it: full-width letters, digits and signs made ordinary ones, spaces
// the engine puts between Chinese characters (and between them and their punctuation) dropped,
// runs of spaces made one, the ends trimmed.
QString tidy(const QString& text);
} // namespace ScanText

} // namespace zanvoro
