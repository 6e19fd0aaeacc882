/*
 * Turns the lines of a vCard file into VCardBytes cards, one card for each call of next(). The
 * constructor first scans a seekable device for UTF-8 validity and seeks back. next() skips blank
 * lines to a BEGIN:VCARD, readCard() takes the lines up to END:VCARD, and parse() splits each line
 * into group, name, parameters and a decoded value appended to the card's one buffer. m_upper and
 * m_decoded are scratch buffers reused from call to call, so a view into them lasts only until
 * their next use, and every error ends the file through fail().
 */
#include "VCardByteReader.h"

#include "Utf8Text.h"
#include "VCardError.h"

#include <cstring>
#include <optional>

namespace zanvoro {
namespace {

bool isBlank(char c) {
    // Space and the control bytes tab through carriage return (9 to 13), as isspace takes them in
    // the C locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Without the ASCII blanks at either end, as QByteArrayView::trimmed.
QByteArrayView trim(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool isEmptyLine(QByteArrayView line) {
    // A line that starts with a visible byte is not empty, so only lines starting with a blank are
    // trimmed.
    return line.isEmpty() || (isBlank(line.front()) && trim(line).isEmpty());
}

bool is(QByteArrayView line, QByteArrayView keyword) {
    // Most lines are shorter than the keyword or start with another letter, and need no comparing.
    if (line.size() < keyword.size())
        return false;
    const char first = line.front();
    // Or-ing 0x20 makes an ASCII letter lower case, so b and B both pass for BEGIN; a leading
    // blank also passes, since blanks are trimmed before comparing.
    if ((first | 0x20) != (keyword.front() | 0x20) && !isBlank(first))
        return false;
    const QByteArrayView trimmed = trim(line);
    return trimmed.size() == keyword.size() && trimmed.compare(keyword, Qt::CaseInsensitive) == 0;
}

// The base64 lines of an old-style photo that follow it without a leading blank.
bool isBase64Line(QByteArrayView line) {
    for (const char c : line) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/' || c == '=' || c == ' ' || c == '\t';
        if (!ok)
            return false;
    }
    return true;
}

// A parameter value without its blanks and quotes.
QByteArrayView unquoted(QByteArrayView bytes) {
    QByteArrayView trimmed = trim(bytes);
    // Only one pair of quotes around the whole value is taken off: "a,b" gives a,b, and a lone
    // quote stays.
    if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"')
        trimmed = trimmed.sliced(1, trimmed.size() - 2);
    return trimmed;
}

// A name or value in upper case as the toolkit writes it (ASCII without making any text).
QByteArrayView upper(QByteArrayView text, std::string& scratch) {
    // The view points into scratch, so it lasts only until scratch is used again; ASCII is
    // upper-cased byte by byte, anything else through QString.
    if (!Utf8Text::isAscii(text)) {
        const QByteArray upperCase = QString::fromUtf8(text).toUpper().toUtf8();
        scratch.assign(upperCase.constData(), std::size_t(upperCase.size()));
    } else {
        scratch.assign(text.data(), std::size_t(text.size()));
        for (char& c : scratch)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
    }
    return {scratch.data(), qsizetype(scratch.size())};
}

// Keeps a name in upper case, made in place where it is ASCII.
VCardBytes::Span keepUpper(VCardBytes& card, QByteArrayView text, std::string& scratch) {
    if (!Utf8Text::isAscii(text))
        return card.keep(upper(text, scratch));
    const VCardBytes::Span span = card.keep(text);
    char* c = card.bytes.data() + span.at;
    for (char* const end = c + span.size; c != end; ++c)
        if (*c >= 'a' && *c <= 'z')
            *c = char(*c - 'a' + 'A');
    return span;
}

// The first colon outside quotes, or -1.
qsizetype colonOf(QByteArrayView line) {
    const char* const data = line.data();
    const auto* colon = static_cast<const char*>(std::memchr(data, ':', std::size_t(line.size())));
    if (!colon)
        return -1;
    // Quotes before the first colon are rare: only then is it looked at character by character.
    if (!std::memchr(data, '"', std::size_t(colon - data)))
        return colon - data;
    // Quotes toggle a flag from the line's start: in NOTE;X="a:b":c the colon memchr found at 9
    // lies inside quotes, and 12 is returned.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<VCardVersion> versionOf(QByteArrayView text) {
    // Unicode blanks are trimmed too; 2.0 is taken as 2.1, and any other text gives nullopt, which
    // readCard turns into an error.
    const QByteArrayView v = Utf8Text::trimmed(text);
    if (v == "2.1" || v == "2.0")
        return VCardVersion::V21;
    if (v == "3.0")
        return VCardVersion::V30;
    if (v == "4.0")
        return VCardVersion::V40;
    return std::nullopt;
}

} // namespace

VCardByteReader::VCardByteReader(QIODevice& device, QString source, const std::function<bool()>& stopped)
    : m_source(std::move(source))
    , m_lines(device, m_source) {
    // A sequential device cannot seek back, so the scan is skipped and m_default stays Unknown,
    // leaving each value to be judged by itself in decode().
    if (device.isSequential())
        return;
    const qint64 start = device.pos();
    Utf8Validity validity;
    QByteArray chunk(1024 * 1024, Qt::Uninitialized);
    // Reads 1 MiB chunks from the current position until the end, the first ill-formed byte, or a
    // stop.
    while (!stopped || !stopped()) {
        const qint64 n = device.read(chunk.data(), chunk.size());
        if (n <= 0)
            break;
        validity.feed(QByteArrayView(chunk.constData(), n));
        if (validity.broken())
            break;
    }
    m_default = validity.valid() ? DefaultCharset::Utf8 : DefaultCharset::Gb18030;
    device.seek(start);
}

void VCardByteReader::fail(int line, const QString& reason) const {
    throw VCardError(m_source, line, reason);
}

bool VCardByteReader::next(VCardBytes& card) {
    int lineNumber = 0;
    while (m_lines.next(m_line, lineNumber)) {
        if (isEmptyLine(m_line))
            continue;
        if (!is(m_line, "BEGIN:VCARD"))
            fail(lineNumber, m_sawCard
                                 ? QStringLiteral("这一行不在BEGIN:VCARD与END:VCARD之间，不是vCard的内容！")
                                 : QStringLiteral("这不是vCard文件（vCard以BEGIN:VCARD开始）！"));
        m_sawCard = true;
        readCard(card, lineNumber);
        return true;
    }
    if (!m_sawCard)
        fail(std::max(1, m_lines.fileLine()), QStringLiteral("文件中没有vCard，这不是vCard文件！"));
    return false;
}

void VCardByteReader::readCard(VCardBytes& card, int beginLine) {
    // Cleared first, as the caller passes the same VCardBytes for every card.
    card.clear();
    card.line = beginLine;
    int lineNumber = 0;
    // Set after a base64 property: the lines after it that hold no colon and only base64
    // characters are its old-style continuation and are skipped, until an empty line.
    bool afterBinary = false;
    while (m_lines.next(m_line, lineNumber)) {
        const QByteArrayView line = m_line;
        if (isEmptyLine(line)) {
            afterBinary = false;
            continue;
        }
        if (is(line, "END:VCARD"))
            return;
        // A new BEGIN:VCARD before END:VCARD, like the end of the file, leaves the loop for the
        // failure below.
        if (is(line, "BEGIN:VCARD"))
            break;
        if (afterBinary && !line.contains(':') && isBase64Line(line))
            continue;
        parse(card, line, lineNumber);
        const VCardBytes::Property& property = card.properties.back();
        afterBinary = property.binary;
        if (card.view(property.name) == "VERSION") {
            const QByteArrayView value = card.view(property.value);
            const std::optional<VCardVersion> version = versionOf(value);
            if (!version)
                fail(lineNumber, QStringLiteral("不认识的vCard版本“%1”！").arg(QString::fromUtf8(value)));
            card.version = *version;
            // VERSION only sets the card's version and is dropped from the properties; its bytes
            // stay in the buffer unused.
            card.properties.pop_back();
        }
    }
    fail(beginLine, QStringLiteral("BEGIN:VCARD没有对应的END:VCARD！"));
}

void VCardByteReader::parse(VCardBytes& card, QByteArrayView line, int lineNumber) {
    const qsizetype colon = colonOf(line);
    if (colon < 0)
        fail(lineNumber, QStringLiteral("这一行不是vCard的属性（没有冒号）！"));

    // Made in its place, as a card's properties are many and each is written once.
    VCardBytes::Property& property = card.properties.emplace_back();
    property.line = lineNumber;
    property.firstParameter = qsizetype(card.parameters.size());
    // The head, "group.NAME;PARAMETER=value,...", split on the semicolons outside quotes.
    const QByteArrayView head = line.first(colon);
    qsizetype start = 0;
    bool quoted = false;
    bool first = true;
    // i runs one past the head's end, so the last piece is closed there too; semicolons inside
    // quotes do not split.
    for (qsizetype i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head[i] == '"')
            quoted = !quoted;
        if (i < head.size() && (head[i] != ';' || quoted))
            continue;
        const QByteArrayView piece = trim(head.sliced(start, i - start));
        start = i + 1;
        if (first) {
            first = false;
            // The last dot splits group from name: item1.TEL gives group item1 and name TEL,
            // a.b.TEL gives group a.b; with no dot, dot ends at -1 and the whole piece is the
            // name.
            qsizetype dot = piece.size() - 1;
            while (dot >= 0 && piece[dot] != '.')
                --dot;
            if (dot >= 0)
                property.group = card.keep(piece.first(dot));
            property.name = keepUpper(card, piece.sliced(dot + 1), m_upper);
            if (property.name.size == 0)
                fail(lineNumber, QStringLiteral("这一行不是vCard的属性（没有属性名）！"));
            continue;
        }
        if (piece.isEmpty())
            continue;
        VCardBytes::Parameter parameter;
        parameter.firstValue = qsizetype(card.values.size());
        const qsizetype equals = piece.indexOf('=');
        if (equals < 0) {
            // The bare form of 2.1: "TEL;WORK;VOICE", "NOTE;QUOTED-PRINTABLE".
            const QByteArrayView value = unquoted(piece);
            const QByteArrayView what = upper(value, m_upper);
            const bool encoding =
                what == "QUOTED-PRINTABLE" || what == "BASE64" || what == "8BIT" || what == "7BIT";
            parameter.name = card.keep(encoding ? QByteArrayView("ENCODING") : QByteArrayView("TYPE"));
            card.values.push_back(card.keep(value));
            parameter.valueCount = 1;
            card.parameters.push_back(parameter);
            continue;
        }
        parameter.name = keepUpper(card, trim(piece.first(equals)), m_upper);
        const QByteArrayView values = piece.sliced(equals + 1);
        qsizetype from = 0;
        bool inQuotes = false;
        // Split on commas outside quotes, each value unquoted: TYPE=work,voice gives two values,
        // and TYPE= gives one empty value.
        for (qsizetype j = 0; j <= values.size(); ++j) {
            if (j < values.size() && values[j] == '"')
                inQuotes = !inQuotes;
            if (j < values.size() && (values[j] != ',' || inQuotes))
                continue;
            card.values.push_back(card.keep(unquoted(values.sliced(from, j - from))));
            ++parameter.valueCount;
            from = j + 1;
        }
        card.parameters.push_back(parameter);
    }
    property.parameterCount = qsizetype(card.parameters.size()) - property.firstParameter;

    const VCardBytes::Span* encoding = nullptr;
    const VCardBytes::Span* charset = nullptr;
    // The first ENCODING and the first CHARSET of this property win, each by its first value.
    for (qsizetype i = property.firstParameter; i < qsizetype(card.parameters.size()); ++i) {
        const VCardBytes::Parameter& parameter = card.parameters[std::size_t(i)];
        if (parameter.valueCount == 0)
            continue;
        const VCardBytes::Span* value = &card.values[std::size_t(parameter.firstValue)];
        if (!encoding && card.view(parameter.name) == "ENCODING")
            encoding = value;
        if (!charset && card.view(parameter.name) == "CHARSET")
            charset = value;
    }
    const QByteArrayView raw = line.sliced(colon + 1);
    const QByteArrayView how = encoding ? upper(card.view(*encoding), m_upper) : QByteArrayView();
    // The charset's name is copied, as the value is added to the same buffer.
    const std::optional<QString> charsetName =
        charset ? std::optional<QString>(QString::fromUtf8(card.view(*charset))) : std::nullopt;
    // The decoded value is appended to the buffer, so its span runs from here to the buffer's end;
    // a base64 value adds nothing and gets an empty span.
    const qsizetype valueAt = qsizetype(card.bytes.size());
    if (how.isEmpty() || how == "8BIT" || how == "7BIT") {
        decode(card, raw, charsetName, false, lineNumber);
    } else if (how == "QUOTED-PRINTABLE") {
        decode(card, fromQuotedPrintable(raw, lineNumber), charsetName, true, lineNumber);
    } else if (how == "B" || how == "BASE64") {
        property.binary = true;
    } else {
        fail(lineNumber, QStringLiteral("不认识的编码“%1”！").arg(QString::fromUtf8(card.view(*encoding))));
    }
    property.value = {valueAt, qsizetype(card.bytes.size()) - valueAt};
}

// Without a charset, a plain value in a UTF-8 file is kept, ASCII is kept anywhere, and valid
// UTF-8 is kept when the default is Unknown; the rest goes through GB18030. So quoted-printable
// =C4=E3 in a UTF-8 file is two bytes that are no valid UTF-8 and is read as GB18030, and in a
// GB18030 file every non-ASCII value is.
void VCardByteReader::decode(VCardBytes& card, QByteArrayView bytes, const std::optional<QString>& charset,
                             bool quotedPrintable, int lineNumber) {
    // A named charset is decoded through VCardCharset and kept as UTF-8; a name it cannot decode
    // fails.
    if (charset) {
        QString text;
        if (!m_charsets.decode(*charset, bytes, text))
            fail(lineNumber, QStringLiteral("不认识的字符集“%1”！").arg(*charset));
        card.keep(text.toUtf8());
        return;
    }
    // A file of UTF-8 may still hold a quoted-printable value of an older phone's GB2312 without
    // saying so: bytes that are not UTF-8 are GB18030 whatever the rest of the file is. A value as
    // written in a file found to be UTF-8 as a whole is UTF-8.
    if ((m_default == DefaultCharset::Utf8 && !quotedPrintable) || Utf8Text::isAscii(bytes) ||
        (m_default != DefaultCharset::Gb18030 && VCardCharset::isValidUtf8(bytes)))
        card.keep(bytes);
    else
        card.keep(VCardCharset::fromGb18030(bytes).toUtf8());
}

QByteArrayView VCardByteReader::fromQuotedPrintable(QByteArrayView value, int lineNumber) {
    // m_decoded is reused, so the returned view lasts only until the next call.
    m_decoded.truncate(0);
    m_decoded.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '=') {
            m_decoded.append(value[i]);
            continue;
        }
        const int high = i + 1 < value.size() ? hexDigit(value[i + 1]) : -1;
        const int low = i + 2 < value.size() ? hexDigit(value[i + 2]) : -1;
        if (high < 0 || low < 0)
            fail(lineNumber,
                 QStringLiteral("quoted-printable编码有误：“%1”！")
                     .arg(QString::fromUtf8(value.sliced(i, std::min<qsizetype>(3, value.size() - i)))));
        // =4A gives the byte 0x4A, lower-case digits work too, and i then skips the two digits;
        // =4g fails, quoting the three bytes from the equals sign.
        m_decoded.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return m_decoded;
}

} // namespace zanvoro
