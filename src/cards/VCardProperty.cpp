#include "VCardProperty.h"

#include "VCardValue.h"

namespace zanvoro {

QStringList VCardProperty::parameterValues(const QString& parameterName) const {
    QStringList values;
    for (const VCardParameter& parameter : parameters)
        if (parameter.name == parameterName)
            values += parameter.values;
    return values;
}

QStringList VCardProperty::types() const {
    QStringList types;
    for (const QString& value : parameterValues(QStringLiteral("TYPE")))
        for (const QString& type : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
            types.append(type.trimmed().toLower());
    return types;
}

QString VCardProperty::text() const {
    return VCardValue::unescape(value, version);
}

QStringList VCardProperty::parts() const {
    QStringList parts;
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
