#pragma once

#include "VCardParameter.h"
#include "VCardVersion.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace zanvoro {

// Writes vCards 4.0 or 3.0 to a device, UTF-8, a property at a time: values escaped, lines
// folded at 75 octets (never inside a character's UTF-8 bytes), CR LF line ends. A failed write
// raises AppError with the device's reason.
class VCardWriter {
public:
    VCardWriter(QIODevice& device, VCardVersion version);

    VCardVersion version() const { return m_version; }

    void beginCard();
    void endCard();
    // One value, escaped.
    void addText(const QString& name, const QList<VCardParameter>& parameters, const QString& text);
    // A structured value (N, ADR, ORG): the parts escaped, joined by ';'.
    void addStructured(const QString& name, const QList<VCardParameter>& parameters,
                       const QStringList& parts);
    // A list value (CATEGORIES): the items escaped, joined by ','.
    void addList(const QString& name, const QList<VCardParameter>& parameters, const QStringList& items);

    // The physical lines of one logical line: at most 75 octets each, every one after the first
    // starting with a space, each ended by CR LF.
    static QByteArray fold(const QByteArray& line);

private:
    void writeLine(const QString& name, const QList<VCardParameter>& parameters, const QString& value);

    QIODevice& m_device;
    VCardVersion m_version;
};

} // namespace zanvoro
