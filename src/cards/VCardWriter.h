#pragma once

#include "VCardParameter.h"
#include "VCardVersion.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <string>

namespace zanvoro {

// Writes vCards 4.0 or 3.0 to a device, UTF-8, a property at a time: values escaped, lines
// folded at 75 octets (never inside a character's UTF-8 bytes), CR LF line ends. The lines are
// gathered in memory and go to the device at the end of each card, or, when the writer is told to
// gather more, once that much has gathered and at flush(). A failed write raises AppError with the
// device's reason.
class VCardWriter {
public:
    // `gather`: the bytes to gather before writing (0: each card as it ends).
    VCardWriter(QIODevice& device, VCardVersion version, qsizetype gather = 0);

    VCardVersion version() const { return m_version; }

    void beginCard();
    void endCard();
    // Writes what has gathered.
    void flush();

    // One value, escaped.
    void addText(const QString& name, const QList<VCardParameter>& parameters, const QString& text);
    // A structured value (N, ADR, ORG): the parts escaped, joined by ';'.
    void addStructured(const QString& name, const QList<VCardParameter>& parameters,
                       const QStringList& parts);
    // A list value (CATEGORIES): the items escaped, joined by ','.
    void addList(const QString& name, const QList<VCardParameter>& parameters, const QStringList& items);

    // A property line from UTF-8 pieces: begin with its name (and any parameters, as written),
    // add parameters and the value's pieces, end it.
    void begin(QByteArrayView nameAndParameters);
    // ";name=value", the value quoted where it holds a character that would end it.
    void parameter(QByteArrayView name, QByteArrayView value);
    // The colon that starts the value.
    void value() { m_out.push_back(':'); }
    void escaped(QByteArrayView utf8);
    void raw(QByteArrayView bytes) { m_out.append(bytes.data(), std::size_t(bytes.size())); }
    void end();

    // The physical lines of one logical line: at most 75 octets each, every one after the first
    // starting with a space, each ended by CR LF.
    static QByteArray fold(const QByteArray& line);

private:
    void writeLine(const QString& name, const QList<VCardParameter>& parameters, const QString& value);

    QIODevice& m_device;
    VCardVersion m_version;
    qsizetype m_gather;
    std::string m_out;       // the lines not yet written, the last one being made
    std::size_t m_start = 0; // where the line being made starts in m_out
    std::string m_long;      // a line being folded
};

} // namespace zanvoro
