/*
 * Builds vCard text in a byte buffer and writes it to a QIODevice. Each property line is made
 * between begin() and end(). begin() records where the line starts, then raw, parameter, value and
 * escaped append its bytes. end() adds CR LF, or cuts out a line longer than 75 bytes and puts
 * back its folded form. The add methods escape with VCardValue and make a whole line at once
 * through writeLine. endCard sends the buffer to the device once it holds at least the gather
 * size.
 */
#include "VCardWriter.h"

#include "AppError.h"
#include "VCardValue.h"

#include <array>

namespace zanvoro {
namespace {

constexpr qsizetype kLineOctets = 75;

// The bytes a value escapes: backslash, comma, semicolon and line breaks.
constexpr auto kEscaped = [] {
    std::array<bool, 256> escaped{};
    for (const unsigned char c : {'\\', ',', ';', '\r', '\n'})
        escaped[c] = true;
    return escaped;
}();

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

// Appends the physical lines of a logical line longer than one to `out`.
template <typename Out> void appendFolded(Out& out, QByteArrayView line) {
    qsizetype start = 0;
    // The first physical line takes 75 bytes. Later ones take 74, because their leading space
    // counts toward the 75.
    qsizetype room = kLineOctets;
    while (line.size() - start > room) {
        qsizetype end = start + room;
        // Back up to the first byte of a character: continuation bytes are 10xxxxxx.
        while (end > start && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            --end;
        out.append(line.data() + start, end - start);
        out.append("\r\n ", 3);
        start = end;
        room = kLineOctets - 1;
    }
    out.append(line.data() + start, line.size() - start);
    out.append("\r\n", 2);
}

} // namespace

VCardWriter::VCardWriter(QIODevice& device, VCardVersion version, qsizetype gather)
    : m_device(device)
    , m_version(version == VCardVersion::V21 ? VCardVersion::V30 : version)
    , m_gather(gather) {
    // Room for a full gather plus one more card, so the buffer seldom grows before the flush that
    // the gather triggers.
    m_out.reserve(std::size_t(gather) + 64 * 1024);
}

QByteArray VCardWriter::fold(const QByteArray& line) {
    QByteArray out;
    // About three extra bytes for every 72 covers the CR LF and space that each fold adds, plus
    // the final CR LF.
    out.reserve(line.size() + line.size() / 24 + 2);
    if (line.size() <= kLineOctets)
        out.append(line).append("\r\n");
    else
        appendFolded(out, line);
    return out;
}

void VCardWriter::begin(QByteArrayView nameAndParameters) {
    // end() measures and folds the line from this offset.
    m_start = m_out.size();
    raw(nameAndParameters);
}

void VCardWriter::parameter(QByteArrayView name, QByteArrayView value) {
    // A double quote cannot be written inside a parameter value and is left out; a line break
    // becomes a blank.
    m_out.push_back(';');
    raw(name);
    m_out.push_back('=');
    bool quote = false;
    // Quoting is decided in a first pass because the opening quote has to come before the value's
    // bytes.
    for (const char c : value)
        quote = quote || c == ':' || c == ';' || c == ',';
    if (quote)
        m_out.push_back('"');
    for (const char c : value) {
        if (c != '"')
            m_out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    if (quote)
        m_out.push_back('"');
}

void VCardWriter::escaped(QByteArrayView utf8) {
    // The characters escaped are ASCII, which never occurs inside another character's UTF-8 bytes.
    const char* next = utf8.data();
    const char* const last = next + utf8.size();
    while (next != last) {
        const char* run = next;
        // The table finds the next byte that needs escaping. The run before it is copied in one
        // append.
        while (run != last && !kEscaped[static_cast<unsigned char>(*run)])
            ++run;
        m_out.append(next, std::size_t(run - next));
        if (run == last)
            break;
        if (*run == '\r') {
            m_out.append("\\n", 2);
            // A CR LF pair is written as a single "\n".
            if (run + 1 != last && run[1] == '\n')
                ++run;
        } else if (*run == '\n') {
            m_out.append("\\n", 2);
        } else {
            m_out.push_back('\\');
            m_out.push_back(*run);
        }
        next = run + 1;
    }
}

void VCardWriter::end() {
    const std::size_t length = m_out.size() - m_start;
    // The length counts from m_start, so begin() must have started this line.
    if (length <= std::size_t(kLineOctets)) {
        m_out.append("\r\n", 2);
        return;
    }
    // The line is copied out first, because appendFolded appends to m_out and must not read from
    // the buffer it is writing to.
    m_long.assign(m_out, m_start, length);
    m_out.resize(m_start);
    appendFolded(m_out, QByteArrayView(m_long.data(), qsizetype(m_long.size())));
}

void VCardWriter::flush() {
    if (m_out.empty())
        return;
    const auto size = qint64(m_out.size());
    // A short write throws before clear(), so the bytes stay in the buffer.
    if (m_device.write(m_out.data(), size) != size)
        throw AppError(QStringLiteral("写入vCard文件出错：%1").arg(m_device.errorString()));
    m_out.clear();
}

void VCardWriter::writeLine(const QString& name, const QList<VCardParameter>& parameters,
                            const QString& value) {
    QString line = name;
    for (const VCardParameter& parameter : parameters) {
        QStringList values;
        // parameterValue drops double quotes, turns line breaks into blanks, and quotes a value
        // that holds ':', ';' or ','.
        for (const QString& v : parameter.values)
            values.append(parameterValue(v));
        line += QLatin1Char(';') + parameter.name + QLatin1Char('=') + values.join(QLatin1Char(','));
    }
    // The value is expected to be escaped already and is added as it is.
    line += QLatin1Char(':') + value;
    begin(line.toUtf8());
    end();
}

void VCardWriter::beginCard() {
    begin("BEGIN:VCARD");
    end();
    begin(m_version == VCardVersion::V40 ? "VERSION:4.0" : "VERSION:3.0");
    end();
}

void VCardWriter::endCard() {
    begin("END:VCARD");
    end();
    // With a gather of 0, this check always holds, so each card is written as it ends.
    if (m_out.size() >= std::size_t(m_gather))
        flush();
}

void VCardWriter::addText(const QString& name, const QList<VCardParameter>& parameters, const QString& text) {
    writeLine(name, parameters, VCardValue::escape(text));
}

void VCardWriter::addStructured(const QString& name, const QList<VCardParameter>& parameters,
                                const QStringList& parts) {
    QStringList escaped;
    for (const QString& part : parts)
        escaped.append(VCardValue::escape(part));
    // Each part is escaped before joining, so a ';' inside a part is not read as a separator. For
    // example, parts "a;b" and "c" give "a\;b;c".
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
