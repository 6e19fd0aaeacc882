#include "VCardWriter.h"

#include "AppError.h"
#include "VCardValue.h"

namespace zanvoro {
namespace {

constexpr qsizetype kLineOctets = 75;

// A parameter value goes in quotes when it holds a character that would end it; a double quote
// itself cannot be written in one and is left out.
QString parameterValue(QString value) {
    value.remove(QLatin1Char('"'));
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (value.contains(QLatin1Char(':')) || value.contains(QLatin1Char(';')) ||
        value.contains(QLatin1Char(',')))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

} // namespace

VCardWriter::VCardWriter(QIODevice& device, VCardVersion version)
    : m_device(device)
    , m_version(version == VCardVersion::V21 ? VCardVersion::V30 : version) {}

QByteArray VCardWriter::fold(const QByteArray& line) {
    QByteArray out;
    out.reserve(line.size() + line.size() / 24 + 2);
    qsizetype start = 0;
    qsizetype room = kLineOctets;
    while (line.size() - start > room) {
        qsizetype end = start + room;
        // Back up to the first byte of a character: continuation bytes are 10xxxxxx.
        while (end > start && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            --end;
        out.append(line.constData() + start, end - start);
        out.append("\r\n ");
        start = end;
        room = kLineOctets - 1;
    }
    out.append(line.constData() + start, line.size() - start);
    out.append("\r\n");
    return out;
}

void VCardWriter::writeLine(const QString& name, const QList<VCardParameter>& parameters,
                            const QString& value) {
    QString line = name;
    for (const VCardParameter& parameter : parameters) {
        QStringList values;
        for (const QString& v : parameter.values)
            values.append(parameterValue(v));
        line += QLatin1Char(';') + parameter.name + QLatin1Char('=') + values.join(QLatin1Char(','));
    }
    line += QLatin1Char(':') + value;
    const QByteArray bytes = fold(line.toUtf8());
    if (m_device.write(bytes) != bytes.size())
        throw AppError(QStringLiteral("写入vCard文件出错：%1").arg(m_device.errorString()));
}

void VCardWriter::beginCard() {
    writeLine(QStringLiteral("BEGIN"), {}, QStringLiteral("VCARD"));
    writeLine(QStringLiteral("VERSION"), {},
              m_version == VCardVersion::V40 ? QStringLiteral("4.0") : QStringLiteral("3.0"));
}

void VCardWriter::endCard() {
    writeLine(QStringLiteral("END"), {}, QStringLiteral("VCARD"));
}

void VCardWriter::addText(const QString& name, const QList<VCardParameter>& parameters, const QString& text) {
    writeLine(name, parameters, VCardValue::escape(text));
}

void VCardWriter::addStructured(const QString& name, const QList<VCardParameter>& parameters,
                                const QStringList& parts) {
    QStringList escaped;
    for (const QString& part : parts)
        escaped.append(VCardValue::escape(part));
    writeLine(name, parameters, escaped.join(QLatin1Char(';')));
}

void VCardWriter::addList(const QString& name, const QList<VCardParameter>& parameters,
                          const QStringList& items) {
    QStringList escaped;
    for (const QString& item : items)
        escaped.append(VCardValue::escape(item));
    writeLine(name, parameters, escaped.join(QLatin1Char(',')));
}

} // namespace zanvoro
