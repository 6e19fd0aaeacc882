/*
 * Formats and parses dates and times with the system locale's short date format and long time
 * format, the latter without its time-zone part. dateTime() and parseDateTime() are a pair:
 * writing drops a midnight time, and reading tries date and time, then the date alone, then an ISO
 * date.
 */
#include "LocaleText.h"

#include <QLocale>
#include <QRegularExpression>

namespace zanvoro {

QString LocaleText::shortDateFormat() {
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

QString LocaleText::longTimeFormat() {
    // Qt's long time format names the time zone ("t"); a clock shows none.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Each run of t letters goes, together with the blanks around it, e.g. "HH:mm:ss t" becomes
    // "HH:mm:ss " and trimming then gives "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QStringLiteral(" "));
    return format.trimmed();
}

QString LocaleText::shortDate(const QDate& date) {
    return QLocale::system().toString(date, shortDateFormat());
}

QString LocaleText::longTime(const QTime& time) {
    return QLocale::system().toString(time, longTimeFormat());
}

QString LocaleText::dateTime(const QDateTime& value) {
    // A time of exactly midnight is written as the date alone, which parseDateTime() reads back as
    // midnight.
    if (value.time() == QTime(0, 0))
        return shortDate(value.date());
    return shortDate(value.date()) + QLatin1Char(' ') + longTime(value.time());
}

std::optional<QDateTime> LocaleText::parseDateTime(const QString& text) {
    const QLocale locale = QLocale::system();
    const QString trimmed = text.trimmed();
    const QDateTime full =
        locale.toDateTime(trimmed, shortDateFormat() + QLatin1Char(' ') + longTimeFormat());
    if (full.isValid())
        return full;
    const QDate date = locale.toDate(trimmed, shortDateFormat());
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    // An ISO date such as yyyy-MM-dd is accepted as a last resort, whatever the locale.
    const QDate isoDate = QDate::fromString(trimmed, Qt::ISODate);
    if (isoDate.isValid())
        return QDateTime(isoDate, QTime(0, 0));
    return std::nullopt;
}

} // namespace zanvoro
