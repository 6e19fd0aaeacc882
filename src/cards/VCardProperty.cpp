/*
 * Reads a property's parameters and value on request. Parameters are filtered by exact name, TYPE
 * values are gathered and lowered, and the value is unescaped whole or after splitting on
 * semicolons or commas, using the property's version.
 */
#include "VCardProperty.h"

#include "VCardValue.h"

namespace zanvoro {

QStringList VCardProperty::parameterValues(const QString& parameterName) const {
    QStringList values;
    // Names compare exactly, so the caller passes upper case; repeated parameters of that name add
    // their values in order.
    for (const VCardParameter& parameter : parameters)
        if (parameter.name == parameterName)
            values += parameter.values;
    return values;
}

QStringList VCardProperty::types() const {
    QStringList types;
    for (const VCardParameter& parameter : parameters) {
        if (parameter.name != QLatin1String("TYPE"))
            continue;
        for (const QString& value : parameter.values) {
            // A value in lower case without blanks is shared as it is, not copied.
            if (!value.contains(QLatin1Char(','))) {
                if (!value.isEmpty())
                    types.append(value.trimmed().toLower());
                continue;
            }
            // A value holding commas, as a quoted list keeps, is split here; empty items are
            // dropped.
            for (const QString& type : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                types.append(type.trimmed().toLower());
        }
    }
    return types;
}

QString VCardProperty::text() const {
    // Most values hold no escape and are shared as they are.
    if (!value.contains(QLatin1Char('\\')))
        return value;
    return VCardValue::unescape(value, version);
}

QStringList VCardProperty::parts() const {
    QStringList parts;
    // Splits first, then unescapes each part on its own with the property's version.
    for (QStringView part : VCardValue::split(value, QLatin1Char(';')))
        parts.append(VCardValue::unescape(part, version));
    return parts;
}

QStringList VCardProperty::items() const {
    QStringList items;
    for (QStringView item : VCardValue::split(value, QLatin1Char(',')))
        items.append(VCardValue::unescape(item, version));
    return items;
}

} // namespace zanvoro
