#include "JetStream.h"

#include "JetError.h"
#include "JetProtocol.h"

#include <QDateTime>
#include <QSysInfo>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace zanvoro {

namespace {

JetError garbage(const QString& what) {
    return JetError(QStringLiteral("The Access reader sent something unreadable: ") + what);
}

// Reads the values of one frame's payload; every read is checked against what is left.
class Cursor {
public:
    explicit Cursor(QByteArrayView bytes)
        : m_bytes(bytes) {}

    const char* take(qsizetype n) {
        if (n < 0 || n > m_bytes.size() - m_at)
            throw garbage(QStringLiteral("a value runs past the end of its frame"));
        const char* p = m_bytes.data() + m_at;
        m_at += n;
        return p;
    }
    template <typename T> T number() { return qFromLittleEndian<T>(take(sizeof(T))); }
    double real() {
        double v;
        std::memcpy(&v, take(8), 8);
        return qFromLittleEndian(v);
    }
    // A text's UTF-16LE bytes, checked to be whole characters.
    QByteArrayView utf16() {
        const quint32 n = number<quint32>();
        if (n % 2 != 0)
            throw garbage(QStringLiteral("a text of an odd number of bytes"));
        const auto* raw = reinterpret_cast<const uchar*>(take(qsizetype(n)));
        const qsizetype units = qsizetype(n / 2);
        for (qsizetype i = 0; i < units; ++i) {
            const char16_t u = char16_t(raw[2 * i] | raw[2 * i + 1] << 8);
            if (!QChar::isSurrogate(u))
                continue;
            const char16_t next = i + 1 < units ? char16_t(raw[2 * i + 2] | raw[2 * i + 3] << 8) : u'\0';
            if (QChar::isHighSurrogate(u) && QChar::isLowSurrogate(next))
                ++i;
            else
                throw garbage(QStringLiteral("a text that is not UTF-16"));
        }
        return QByteArrayView(reinterpret_cast<const char*>(raw), qsizetype(n));
    }
    QString text() {
        const QByteArrayView raw = utf16();
        QString s(raw.size() / 2, Qt::Uninitialized);
        std::memcpy(s.data(), raw.data(), std::size_t(raw.size())); // UTF-16LE, as QString holds it here
        return s;
    }
    void expectEnd() const {
        if (m_at != m_bytes.size())
            throw garbage(QStringLiteral("a frame longer than its values"));
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

static_assert(QSysInfo::ByteOrder == QSysInfo::LittleEndian, "text is taken over as the stream holds it");

} // namespace

JetStream::JetStream(Mode mode, TableHandler onTable, RowHandler onRow)
    : m_mode(mode)
    , m_onTable(std::move(onTable))
    , m_onRow(std::move(onRow)) {}

std::optional<std::pair<QDate, QTime>> JetStream::dayAndTime(double days) {
    // 1 January 100 and 31 December 9999, the bounds of the file's dates.
    if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0)
        return std::nullopt;
    double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * 86400000.0);
    if (ms >= 86400000) {
        whole += 1;
        ms = 0;
    }
    const QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        return std::nullopt;
    return std::pair(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

std::optional<QDateTime> JetStream::dateTimeFromDays(double days) {
    const auto when = dayAndTime(days);
    if (!when)
        return std::nullopt;
    return QDateTime(when->first, when->second);
}

void JetStream::feed(const QByteArray& bytes) {
    m_buffer.append(bytes);
    if (!m_opened) {
        if (m_buffer.size() < jetwire::magicSize)
            return;
        if (std::memcmp(m_buffer.constData(), jetwire::magic, jetwire::magicSize) != 0)
            throw garbage(QStringLiteral("the stream does not open as it should"));
        m_opened = true;
        m_position = jetwire::magicSize;
    }
    while (m_buffer.size() - m_position >= jetwire::frameHeaderSize) {
        if (m_finished)
            throw garbage(QStringLiteral("bytes after the end"));
        const char* head = m_buffer.constData() + m_position;
        const quint32 length = qFromLittleEndian<quint32>(head + 1);
        if (length > jetwire::maxFrame)
            throw garbage(QStringLiteral("a frame of %1 bytes").arg(length));
        if (m_buffer.size() - m_position - jetwire::frameHeaderSize < qsizetype(length))
            break;
        frame(head[0], QByteArrayView(head + jetwire::frameHeaderSize, qsizetype(length)));
        m_position += jetwire::frameHeaderSize + length;
    }
    if (m_finished && m_buffer.size() > m_position)
        throw garbage(QStringLiteral("bytes after the end"));
    // Drop what has been read once it is a good part of the buffer.
    if (m_position > (1 << 20) && m_position * 2 > m_buffer.size()) {
        m_buffer.remove(0, m_position);
        m_position = 0;
    }
}

void JetStream::frame(char tag, QByteArrayView payload) {
    switch (tag) {
    case jetwire::TableTag:
        if (m_mode == Mode::Rows && m_table)
            throw garbage(QStringLiteral("a second table among rows"));
        m_table = table(payload);
        ++m_tables;
        if (m_onTable)
            m_onTable(*m_table);
        return;
    case jetwire::RowTag: {
        if (m_mode != Mode::Rows || !m_table)
            throw garbage(QStringLiteral("a row without its table"));
        row(payload);
        ++m_rows;
        if (m_onRow)
            m_onRow(*m_table, m_values);
        return;
    }
    case jetwire::EndTag: {
        Cursor in(payload);
        const auto count = in.number<quint64>();
        in.expectEnd();
        const quint64 sent = m_mode == Mode::Rows ? m_rows : m_tables;
        if (count != sent || (m_mode == Mode::Rows && !m_table))
            throw garbage(QStringLiteral("an end that counts %1 where %2 came").arg(count).arg(sent));
        m_finished = true;
        return;
    }
    case jetwire::FailureTag: {
        Cursor in(payload);
        const QString why = in.text();
        in.expectEnd();
        throw JetError(QStringLiteral("The Access file cannot be read: ") + why);
    }
    default:
        throw garbage(QStringLiteral("a frame of an unknown kind"));
    }
}

JetTable JetStream::table(QByteArrayView payload) const {
    Cursor in(payload);
    JetTable t;
    t.name = in.text();
    const auto count = in.number<quint16>();
    if (t.name.isEmpty() || count == 0)
        throw garbage(QStringLiteral("a table without a name or columns"));
    for (int i = 0; i < count; ++i) {
        JetColumn c;
        c.name = in.text();
        if (c.name.isEmpty())
            throw garbage(QStringLiteral("a column without a name"));
        const auto type = in.number<quint8>();
        if (type >= jetwire::TypeCount)
            throw garbage(QStringLiteral("a column of an unknown type"));
        c.type = static_cast<JetType>(type);
        t.columns.append(c);
    }
    in.expectEnd();
    return t;
}

void JetStream::row(QByteArrayView payload) {
    Cursor in(payload);
    m_values.resize(std::size_t(m_table->columns.size()));
    for (qsizetype i = 0; i < m_table->columns.size(); ++i) {
        const JetColumn& c = m_table->columns.at(i);
        JetValue& value = m_values[std::size_t(i)];
        value = JetValue();
        value.type = c.type;
        const auto present = in.number<quint8>();
        if (present > 1)
            throw garbage(QStringLiteral("a value that is neither null nor present"));
        if (!present) {
            if (c.type == JetType::Boolean)
                throw garbage(QStringLiteral("a null yes/no value"));
            continue;
        }
        value.null = false;
        switch (c.type) {
        case JetType::Boolean: {
            const auto b = in.number<quint8>();
            if (b > 1)
                throw garbage(QStringLiteral("a yes/no value that is neither"));
            value.integer = b;
            break;
        }
        case JetType::Integer:
            value.integer = in.number<qint64>();
            break;
        case JetType::Real:
            value.real = in.real();
            break;
        case JetType::DateTime:
            value.real = in.real();
            if (!dayAndTime(value.real))
                throw garbage(QStringLiteral("a date outside the years 100 to 9999"));
            break;
        case JetType::Text:
        case JetType::Memo:
            value.bytes = in.utf16();
            break;
        case JetType::Binary:
        case JetType::Other: {
            const quint32 n = in.number<quint32>();
            value.bytes = QByteArrayView(in.take(qsizetype(n)), qsizetype(n));
            break;
        }
        }
    }
    in.expectEnd();
}

} // namespace zanvoro
