#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zanvoro {

// The date of a dated note, between the card database's form "yyyy-MM-dd HH:mm:ss" and the vCard
// date-time "yyyyMMddTHHmmss". A date is a day and a time of day as written, in no time zone, so
// nothing is shifted on the way. Text of another form passes through as it is.
class NoteDate {
public:
    static QString toVCard(const QString& stored);
    // The same for UTF-8, as the export reads the date from the engine.
    static QByteArray toVCard(QByteArrayView stored);
    // Also takes "yyyy-MM-ddTHH:mm:ss", a day alone in either form, and a trailing "Z".
    static QString fromVCard(const QString& text);
};

} // namespace zanvoro
