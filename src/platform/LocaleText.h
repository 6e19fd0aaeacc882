#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace zanvoro {

// Dates and times as the user's system writes them: the short date format and the long time
// format of the system locale (without a time-zone name).
class LocaleText {
public:
    static QString shortDate(const QDate& date);
    static QString longTime(const QTime& time);
    // Short date, then a blank and the long time unless the time is exactly midnight.
    static QString dateTime(const QDateTime& value);
    // Reads what dateTime() writes; a date alone means midnight.
    static std::optional<QDateTime> parseDateTime(const QString& text);

    static QString shortDateFormat();
    static QString longTimeFormat();
};

} // namespace zanvoro
