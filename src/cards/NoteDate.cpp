/*
 * Converts note dates between the stored "yyyy-MM-dd HH:mm:ss" form and the compact vCard form,
 * and checks that the numbers make a real day and time before rewriting anything. Each direction
 * returns its input untouched when the shape or the values fail, so a malformed date passes
 * through as it was.
 */
#include "NoteDate.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace zanvoro {
namespace {

// QDate and QTime validity rejects a month of 13, a day past the month's end or an hour of 24.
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
    // The digit groups are joined with a single T and no separators, giving "yyyyMMddTHHmmss".
    return m.captured(1) + m.captured(2) + m.captured(3) + QLatin1Char('T') + m.captured(4) + m.captured(5) +
           m.captured(6);
}

QByteArray NoteDate::toVCard(QByteArrayView stored) {
    // "yyyy-MM-dd HH:mm:ss", and a line break after it as the text form allows.
    QByteArrayView text = stored;
    // Only one trailing line feed, on a text that is otherwise 19 bytes, is dropped. On failure
    // the original bytes are returned, line feed included.
    if (text.size() == 20 && text.back() == '\n')
        text.chop(1);
    static constexpr char kForm[] = "0000-00-00 00:00:00";
    bool matches = text.size() == 19;
    for (qsizetype i = 0; matches && i < 19; ++i)
        matches = kForm[i] == '0' ? text[i] >= '0' && text[i] <= '9' : text[i] == kForm[i];
    const auto number = [&text](qsizetype from, qsizetype length) {
        int n = 0;
        for (qsizetype i = from; i < from + length; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    };
    if (!matches ||
        !isDateTime(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)))
        return stored.toByteArray();
    QByteArray out;
    // Eight date digits, the T and six time digits make 15 bytes.
    out.reserve(15);
    out.append(text.sliced(0, 4)).append(text.sliced(5, 2)).append(text.sliced(8, 2)).append('T');
    out.append(text.sliced(11, 2)).append(text.sliced(14, 2)).append(text.sliced(17, 2));
    return out;
}

QString NoteDate::fromVCard(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})(?:[T ](\\d{2}):?(\\d{2})(?::?(\\d{2}))?Z?)?$"));
    // The match uses the trimmed text, but a failed match returns the text with its spaces.
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return text;
    // Absent time groups capture nothing and toInt() gives 0, so a day alone becomes midnight and
    // missing seconds become 00. A trailing Z is accepted and dropped without any shift.
    const int values[6] = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                           m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()};
    if (!isDateTime(values[0], values[1], values[2], values[3], values[4], values[5]))
        return text;
    return stored(values[0], values[1], values[2], values[3], values[4], values[5]);
}

} // namespace zanvoro
