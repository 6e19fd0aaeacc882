#include "VCardReader.h"

#include "VCardError.h"

namespace zanvoro {
namespace {

bool is(const QByteArray& line, const char* keyword) {
    return QByteArrayView(line).trimmed().compare(QByteArrayView(keyword), Qt::CaseInsensitive) == 0;
}

bool isBlank(const QByteArray& line) {
    return QByteArrayView(line).trimmed().isEmpty();
}

bool isAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The base64 lines of an old-style photo that follow it without a leading blank.
bool isBase64Line(const QByteArray& line) {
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
    QByteArrayView trimmed = bytes.trimmed();
    if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"')
        trimmed = trimmed.sliced(1, trimmed.size() - 2);
    return trimmed;
}

VCardParameter bareParameter(const QString& value) {
    const QString upper = value.toUpper();
    if (upper == QLatin1String("QUOTED-PRINTABLE") || upper == QLatin1String("BASE64") ||
        upper == QLatin1String("8BIT") || upper == QLatin1String("7BIT"))
        return {QStringLiteral("ENCODING"), {value}};
    return {QStringLiteral("TYPE"), {value}};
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

std::optional<VCardVersion> versionOf(const QString& text) {
    const QString v = text.trimmed();
    if (v == QLatin1String("2.1") || v == QLatin1String("2.0"))
        return VCardVersion::V21;
    if (v == QLatin1String("3.0"))
        return VCardVersion::V30;
    if (v == QLatin1String("4.0"))
        return VCardVersion::V40;
    return std::nullopt;
}

} // namespace

VCardReader::VCardReader(QIODevice& device, QString source)
    : m_source(std::move(source))
    , m_lines(device, m_source) {
    if (device.isSequential())
        return;
    const qint64 start = device.pos();
    Utf8Validity validity;
    QByteArray chunk(1024 * 1024, Qt::Uninitialized);
    for (;;) {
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

void VCardReader::fail(int line, const QString& reason) const {
    throw VCardError(m_source, line, reason);
}

std::optional<VCard> VCardReader::next() {
    QByteArray line;
    int lineNumber = 0;
    while (m_lines.next(line, lineNumber)) {
        if (isBlank(line))
            continue;
        if (!is(line, "BEGIN:VCARD"))
            fail(lineNumber, m_sawCard
                                 ? QStringLiteral("这一行不在BEGIN:VCARD与END:VCARD之间，不是vCard的内容！")
                                 : QStringLiteral("这不是vCard文件（vCard以BEGIN:VCARD开始）！"));
        m_sawCard = true;
        return readCard(lineNumber);
    }
    if (!m_sawCard)
        fail(std::max(1, m_lines.fileLine()), QStringLiteral("文件中没有vCard，这不是vCard文件！"));
    return std::nullopt;
}

VCard VCardReader::readCard(int beginLine) {
    VCard card;
    card.line = beginLine;
    QByteArray line;
    int lineNumber = 0;
    bool afterBinary = false;
    while (m_lines.next(line, lineNumber)) {
        if (isBlank(line)) {
            afterBinary = false;
            continue;
        }
        if (is(line, "END:VCARD")) {
            for (VCardProperty& property : card.properties)
                property.version = card.version;
            return card;
        }
        if (is(line, "BEGIN:VCARD"))
            break;
        if (afterBinary && !line.contains(':') && isBase64Line(line))
            continue;
        VCardProperty property = parse(line, lineNumber);
        afterBinary = property.binary;
        if (property.name == QLatin1String("VERSION")) {
            const std::optional<VCardVersion> version = versionOf(property.value);
            if (!version)
                fail(lineNumber, QStringLiteral("不认识的vCard版本“%1”！").arg(property.value));
            card.version = *version;
            continue;
        }
        card.properties.append(std::move(property));
    }
    fail(beginLine, QStringLiteral("BEGIN:VCARD没有对应的END:VCARD！"));
}

QString VCardReader::shared(QByteArrayView utf8) {
    // Names, groups and parameters repeat on every card: each is made once. Long or many different
    // texts are not kept, so memory stays bounded whatever the file holds.
    constexpr qsizetype kLongest = 40;
    constexpr std::size_t kMost = 4096;
    if (utf8.size() > kLongest)
        return QString::fromUtf8(utf8);
    const std::string_view key(utf8.data(), std::size_t(utf8.size()));
    if (const auto found = m_shared.find(key); found != m_shared.end())
        return found->second;
    QString text = QString::fromUtf8(utf8);
    if (m_shared.size() < kMost)
        m_shared.emplace(std::string(key), text);
    return text;
}

QString VCardReader::upperName(QByteArrayView utf8) {
    if (!isAscii(utf8))
        return QString::fromUtf8(utf8).toUpper();
    m_upper.assign(utf8.data(), std::size_t(utf8.size()));
    for (char& c : m_upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return shared(QByteArrayView(m_upper.data(), qsizetype(m_upper.size())));
}

VCardProperty VCardReader::parse(const QByteArray& line, int lineNumber) {
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0)
        fail(lineNumber, QStringLiteral("这一行不是vCard的属性（没有冒号）！"));

    VCardProperty property;
    property.line = lineNumber;
    // The head, "group.NAME;PARAMETER=value,...", split on the semicolons outside quotes.
    const QByteArrayView head(line.constData(), colon);
    qsizetype start = 0;
    quoted = false;
    bool first = true;
    for (qsizetype i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head[i] == '"')
            quoted = !quoted;
        if (i < head.size() && (head[i] != ';' || quoted))
            continue;
        const QByteArrayView piece = head.sliced(start, i - start).trimmed();
        start = i + 1;
        if (first) {
            first = false;
            const qsizetype dot = piece.lastIndexOf('.');
            if (dot >= 0)
                property.group = shared(piece.first(dot));
            property.name = upperName(piece.sliced(dot + 1));
            if (property.name.isEmpty())
                fail(lineNumber, QStringLiteral("这一行不是vCard的属性（没有属性名）！"));
            continue;
        }
        if (piece.isEmpty())
            continue;
        const qsizetype equals = piece.indexOf('=');
        if (equals < 0) {
            property.parameters.append(bareParameter(shared(unquoted(piece))));
            continue;
        }
        VCardParameter named;
        named.name = upperName(piece.first(equals).trimmed());
        const QByteArrayView values = piece.sliced(equals + 1);
        qsizetype from = 0;
        bool inQuotes = false;
        for (qsizetype j = 0; j <= values.size(); ++j) {
            if (j < values.size() && values[j] == '"')
                inQuotes = !inQuotes;
            if (j < values.size() && (values[j] != ',' || inQuotes))
                continue;
            named.values.append(shared(unquoted(values.sliced(from, j - from))));
            from = j + 1;
        }
        property.parameters.append(std::move(named));
    }

    const QByteArrayView raw(line.constData() + colon + 1, line.size() - colon - 1);
    const QString* encoding = nullptr;
    const QString* charset = nullptr;
    for (const VCardParameter& parameter : property.parameters) {
        if (!encoding && parameter.name == QLatin1String("ENCODING") && !parameter.values.isEmpty())
            encoding = &parameter.values.front();
        if (!charset && parameter.name == QLatin1String("CHARSET") && !parameter.values.isEmpty())
            charset = &parameter.values.front();
    }
    const QString how = encoding ? encoding->toUpper() : QString();
    if (how.isEmpty() || how == QLatin1String("8BIT") || how == QLatin1String("7BIT")) {
        property.value = decode(raw, charset, lineNumber);
    } else if (how == QLatin1String("QUOTED-PRINTABLE")) {
        property.value = decode(fromQuotedPrintable(raw, lineNumber), charset, lineNumber);
    } else if (how == QLatin1String("B") || how == QLatin1String("BASE64")) {
        property.binary = true;
    } else {
        fail(lineNumber, QStringLiteral("不认识的编码“%1”！").arg(*encoding));
    }
    return property;
}

QString VCardReader::decode(QByteArrayView bytes, const QString* charset, int lineNumber) {
    if (charset) {
        QString text;
        if (!m_charsets.decode(*charset, bytes, text))
            fail(lineNumber, QStringLiteral("不认识的字符集“%1”！").arg(*charset));
        return text;
    }
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    // A file of UTF-8 may still hold a quoted-printable value of an older phone's GB2312 without
    // saying so: bytes that are not UTF-8 are GB18030 whatever the rest of the file is.
    const bool utf8 = m_default != DefaultCharset::Gb18030 && VCardCharset::isValidUtf8(bytes);
    return utf8 ? QString::fromUtf8(bytes) : VCardCharset::fromGb18030(bytes);
}

QByteArray VCardReader::fromQuotedPrintable(QByteArrayView value, int lineNumber) const {
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '=') {
            out.append(value[i]);
            continue;
        }
        const int high = i + 1 < value.size() ? hexDigit(value[i + 1]) : -1;
        const int low = i + 2 < value.size() ? hexDigit(value[i + 2]) : -1;
        if (high < 0 || low < 0)
            fail(lineNumber,
                 QStringLiteral("quoted-printable编码有误：“%1”！")
                     .arg(QString::fromUtf8(value.sliced(i, std::min<qsizetype>(3, value.size() - i)))));
        out.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

} // namespace zanvoro
