/*
 * Maps a column's declared SQL type to one of four field kinds and converts values between their
 * stored form and what the program asks for. The readers parse stored text strictly and raise
 * ConversionError on a null or on a value that does not convert. toStored() turns program values
 * or typed user text into the column's stored form. Dates are stored as text in one fixed layout,
 * and they are also read in ISO form.
 */
#include "FieldType.h"

#include "DbError.h"
#include "LocaleText.h"

#include <QDateTime>
#include <limits>

namespace zanvoro {
namespace {

const QString kStoredFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

[[noreturn]] void nullValue(const QString& fieldName, const QString& typeName) {
    throw ConversionError(
        QStringLiteral("Field '%1' holds no value and cannot be read as %2").arg(fieldName, typeName));
}

[[noreturn]] void notConvertible(const QString& text, const QString& typeName) {
    throw ConversionError(QStringLiteral("'%1' is not a valid %2").arg(text, typeName));
}

// The forms are tried in order: the stored layout, an ISO date and time, then a bare ISO date
// taken at midnight.
std::optional<QDateTime> parseStoredDateTime(const QString& text) {
    QDateTime value = QDateTime::fromString(text, kStoredFormat);
    if (!value.isValid())
        value = QDateTime::fromString(text, Qt::ISODate);
    if (!value.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            value = QDateTime(date, QTime(0, 0));
    }
    if (value.isValid())
        return value;
    return std::nullopt;
}

} // namespace

FieldType fieldTypeFromDeclared(const QString& declaredType) {
    // Checks go by substring of the upper-cased type, with BOOL tested before INT. TINYINT is
    // Integer, DATETIME and TIMESTAMP are DateTime, BIT counts as Boolean only when it is the
    // whole type, and anything else is Text.
    const QString type = declaredType.toUpper();
    if (type.contains(QLatin1String("BOOL")) || type == QLatin1String("BIT"))
        return FieldType::Boolean;
    if (type.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (type.contains(QLatin1String("DATE")) || type.contains(QLatin1String("TIME")))
        return FieldType::DateTime;
    return FieldType::Text;
}

namespace FieldConvert {

QString toText(const QVariant& stored, FieldType type, const QString& fieldName) {
    if (stored.isNull())
        nullValue(fieldName, QStringLiteral("text"));
    switch (type) {
    case FieldType::DateTime:
        return LocaleText::dateTime(toDateTime(stored, fieldName));
    case FieldType::Boolean:
        return toBoolean(stored, fieldName) ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return stored.toString();
    }
}

int toInteger(const QVariant& stored, const QString& fieldName) {
    if (stored.isNull())
        nullValue(fieldName, QStringLiteral("an integer"));
    bool ok = false;
    // The value is parsed from trimmed text and checked against int's range: " 42 " gives 42,
    // while 3000000000 (above 2147483647) or 4.5 raises.
    const qlonglong value = stored.toString().trimmed().toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        notConvertible(stored.toString(), QStringLiteral("integer value"));
    return static_cast<int>(value);
}

bool toBoolean(const QVariant& stored, const QString& fieldName) {
    if (stored.isNull())
        nullValue(fieldName, QStringLiteral("a boolean"));
    // Case and surrounding spaces are ignored, and otherwise any whole number counts, with nonzero
    // as true: "TRUE" and "2" give true, "0" gives false, and "yes" raises.
    const QString text = stored.toString().trimmed().toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok)
        notConvertible(stored.toString(), QStringLiteral("boolean value"));
    return number != 0;
}

QDateTime toDateTime(const QVariant& stored, const QString& fieldName) {
    if (stored.isNull())
        nullValue(fieldName, QStringLiteral("a date"));
    // A value already held as a QDateTime is returned without parsing.
    if (stored.metaType().id() == QMetaType::QDateTime)
        return stored.toDateTime();
    if (const auto value = parseStoredDateTime(stored.toString()))
        return *value;
    notConvertible(stored.toString(), QStringLiteral("date and time"));
}

QString storedDateTime(const QDateTime& value) {
    return value.toString(kStoredFormat);
}

QVariant toStored(const QVariant& value, FieldType type, const QString& fieldName) {
    // A null is stored as null for every type and is never converted.
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Integer:
        return toInteger(value, fieldName);
    case FieldType::Boolean:
        // Booleans are stored as 1 or 0, so "true" and "5" both store 1.
        return toBoolean(value, fieldName) ? 1 : 0;
    case FieldType::DateTime: {
        if (value.metaType().id() == QMetaType::QDateTime)
            return storedDateTime(value.toDateTime());
        if (value.metaType().id() == QMetaType::QDate)
            return storedDateTime(QDateTime(value.toDate(), QTime(0, 0)));
        const QString text = value.toString();
        // The user's locale form is tried before the stored and ISO forms.
        if (const auto typed = LocaleText::parseDateTime(text))
            return storedDateTime(*typed);
        if (const auto stored = parseStoredDateTime(text))
            return storedDateTime(*stored);
        notConvertible(text, QStringLiteral("date"));
    }
    case FieldType::Text:
        break;
    }
    return value.toString();
}

} // namespace FieldConvert
} // namespace zanvoro
