#pragma once

#include <QString>
#include <QStringList>

namespace zanvoro {

// One parameter of a property line: its name in upper case and its values as written (a value
// list "TYPE=work,voice" gives two). A bare parameter of the old form ("TEL;WORK;VOICE:") is read
// as TYPE, or as ENCODING or CHARSET where its value says which.
struct VCardParameter {
    QString name;
    QStringList values;

    bool operator==(const VCardParameter&) const = default;
};

} // namespace zanvoro
