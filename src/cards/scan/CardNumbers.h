#pragma once

#include <QString>
#include <functional>

namespace zanvoro {

// The shapes of the values on a card, found in a line of text and given in the form the card
// keeps: a mobile number as its eleven digits, a landline as area code, "-" and number (and "-"
// and extension), a postal code as six digits, an e-mail address and a web address as written.
// Each finder gives an empty text when the line holds no such value.
namespace CardNumbers {
bool isMobile(const QString& text);
QString mobile(const QString& line);
// `isAreaCode` tells a real area code (from the postal code table) where the digits run together.
QString landline(const QString& line, const std::function<bool(const QString&)>& isAreaCode = {});
QString postalCode(const QString& line);
QString email(const QString& line);
QString web(const QString& line);
// The line with the value's characters left out (to see what else the line holds).
QString without(const QString& line, const QString& value);
} // namespace CardNumbers

} // namespace zanvoro
