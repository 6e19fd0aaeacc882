#pragma once

#include <QString>

namespace zanvoro {

// The plausibility check of an e-mail address typed into a card.
class EmailCheck {
public:
    // The text without leading and trailing blanks and control characters (code 32 and below).
    static QString TrimBlanks(const QString& text);
    // An address is plausible when it has an "@" that is not its first character and, in the part
    // after the first "@", a first "." that is neither the first nor the last character of that part.
    // Nothing else is looked at: further "@", blanks and later dots are allowed.
    static bool IsValidEmail(const QString& s);
};

} // namespace zanvoro
