#pragma once

#include <QString>
#include <QVariant>

namespace zanvoro {

// How the program reads and writes a column, taken from the column's declared type.
enum class FieldType { Text, Integer, DateTime, Boolean };

FieldType fieldTypeFromDeclared(const QString& declaredType);

// Conversions between stored values and what the program asks for. Every reader raises
// ConversionError on a null value or on a value that does not convert exactly.
namespace FieldConvert {
QString toText(const QVariant& stored, FieldType type, const QString& fieldName);
int toInteger(const QVariant& stored, const QString& fieldName);
bool toBoolean(const QVariant& stored, const QString& fieldName);
QDateTime toDateTime(const QVariant& stored, const QString& fieldName);
// Turns a value given by the program (text typed by the user included) into the stored form.
QVariant toStored(const QVariant& value, FieldType type, const QString& fieldName);
// The stored form of a date and time.
QString storedDateTime(const QDateTime& value);
} // namespace FieldConvert

} // namespace zanvoro
