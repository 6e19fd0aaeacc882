/*
 * Trims and checks typed e-mail addresses with plain character tests.
 */
#include "EmailCheck.h"

namespace zanvoro {
namespace {

bool isBlank(QChar c) {
    // Only ASCII spaces and control characters count; other blanks such as U+3000 stay.
    return c.unicode() <= 0x20;
}

} // namespace

QString EmailCheck::TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool EmailCheck::IsValidEmail(const QString& s) {
    const qsizetype at = s.indexOf(QLatin1Char('@'));
    if (at <= 0)
        return false;
    const QString domain = s.mid(at + 1);
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    return dot >= 1 && dot < domain.size() - 1;
}

} // namespace zanvoro
