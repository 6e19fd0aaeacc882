/*
 * Turns one checked row value into a QVariant by its column type; text and bytes are copied out of
 * the stream's buffer.
 */
#include "JetValue.h"

#include "JetStream.h"

#include <QDateTime>
#include <QString>
#include <cstring>

namespace zanvoro {

QVariant JetValue::toVariant() const {
    if (null)
        return {};
    switch (type) {
    case JetType::Boolean:
        return integer != 0;
    case JetType::Integer:
        return qlonglong(integer);
    case JetType::Real:
        return real;
    case JetType::DateTime:
        // The stream only admits day numbers inside the years 100 to 9999, for which this yields a
        // date.
        return *JetStream::dateTimeFromDays(real);
    case JetType::Text:
    case JetType::Memo: {
        QString text(bytes.size() / 2, Qt::Uninitialized);
        std::memcpy(text.data(), bytes.data(), std::size_t(bytes.size())); // UTF-16LE, as QString holds it
        return text;
    }
    case JetType::Binary:
    case JetType::Other:
        break;
    }
    return bytes.toByteArray();
}

} // namespace zanvoro
