#pragma once

#include "VCardParameter.h"
#include "VCardVersion.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zanvoro {

// One property of a vCard as read: "item1.TEL;TYPE=work:010-1234" has the group "item1", the name
// "TEL" (names in upper case), its parameters, and the value "010-1234". The value is decoded to
// text (quoted-printable and character set undone) but keeps its backslash escapes until asked
// for as text, parts or items. A base64 value (a photo) is not decoded: `binary` says so.
struct VCardProperty {
    QString group;
    QString name;
    QList<VCardParameter> parameters;
    QString value;
    bool binary = false;
    int line = 0;
    VCardVersion version = VCardVersion::V40;

    // The values of every parameter of this name (in upper case), in order.
    QStringList parameterValues(const QString& parameterName) const;
    // The TYPE values in lower case, "TYPE=work,voice", "TYPE=work;TYPE=voice" and "WORK;VOICE"
    // alike; a quoted list "TYPE=\"work,voice\"" too.
    QStringList types() const;
    bool hasType(const QString& lowerCaseType) const { return types().contains(lowerCaseType); }

    // The value unescaped as one text.
    QString text() const;
    // The parts of a structured value (N, ADR, ORG), each unescaped.
    QStringList parts() const;
    // The items of a list value (CATEGORIES), each unescaped.
    QStringList items() const;
};

} // namespace zanvoro
