/*
 * Picks one reading of a line from several. Where the picked reading looks like a Chinese name but
 * lacks a family name, it borrows the first character from another reading of the same length that
 * has one.
 */
#include "LineReadings.h"

#include "FamilyNames.h"

#include <QRegularExpression>

namespace zanvoro {
namespace {

bool nameShaped(const QString& text) {
    // The whole text must be two to four characters from the CJK Unified Ideographs block.
    static const QRegularExpression shape(QStringLiteral("^[\\x{4e00}-\\x{9fff}]{2,4}$"));
    return shape.match(text).hasMatch();
}

} // namespace

TextReading LineReadings::chosen(const QList<TextReading>& readings) {
    TextReading best;
    for (const TextReading& reading : readings)
        if (!reading.text.isEmpty() && (best.text.isEmpty() || reading.confidence > best.confidence))
            best = reading;
    // An empty text fails the shape test, so when every reading is empty the default reading,
    // empty with confidence 0, is returned.
    if (!nameShaped(best.text) || FamilyNames::begin(best.text))
        return best;
    const TextReading* family = nullptr;
    for (const TextReading& reading : readings)
        if (reading.text.size() == best.text.size() && nameShaped(reading.text) &&
            FamilyNames::begin(reading.text) && (!family || reading.confidence > family->confidence))
            family = &reading;
    if (family)
        best.text.replace(0, 1, family->text.front());
    return best;
}

} // namespace zanvoro
