#include "NoteDate.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace zanvoro {
namespace {

bool isDateTime(int year, int month, int day, int hour, int minute, int second) {
    return QDate(year, month, day).isValid() && QTime(hour, minute, second).isValid();
}

QString stored(int year, int month, int day, int hour, int minute, int second) {
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'));
}

} // namespace

QString NoteDate::toVCard(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch() || !isDateTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                     m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()))
        return text;
    return m.captured(1) + m.captured(2) + m.captured(3) + QLatin1Char('T') + m.captured(4) + m.captured(5) +
           m.captured(6);
}

QString NoteDate::fromVCard(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})(?:[T ](\\d{2}):?(\\d{2})(?::?(\\d{2}))?Z?)?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return text;
    const int values[6] = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                           m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()};
    if (!isDateTime(values[0], values[1], values[2], values[3], values[4], values[5]))
        return text;
    return stored(values[0], values[1], values[2], values[3], values[4], values[5]);
}

} // namespace zanvoro
