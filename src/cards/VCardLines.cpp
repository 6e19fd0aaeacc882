/*
 * Splits a device's bytes into logical vCard lines with a sliding buffer. peek finds the next
 * physical line and refills when no line end is buffered; take passes over it; next joins
 * continuation lines. A single physical line is given as a view into the buffer, and it is copied
 * into m_joined only once joining starts.
 */
#include "VCardLines.h"

#include "VCardError.h"

#include <cstring>

namespace zanvoro {
namespace {

constexpr qsizetype kBlock = 256 * 1024;

// Whether the head of a property line (before its first colon outside quotes) names the
// quoted-printable encoding.
bool isQuotedPrintable(QByteArrayView line) {
    bool quoted = false;
    qsizetype end = 0;
    for (; end < line.size(); ++end) {
        if (line[end] == '"')
            quoted = !quoted;
        else if (line[end] == ':' && !quoted)
            break;
    }
    // A line without an unquoted colon has no head, so no encoding. The name may stand anywhere in
    // the head, as "ENCODING=QUOTED-PRINTABLE" or the bare "QUOTED-PRINTABLE".
    if (end == line.size())
        return false;
    static constexpr QByteArrayView kName("QUOTED-PRINTABLE");
    for (qsizetype i = 0; i + kName.size() <= end; ++i)
        if (line.sliced(i, kName.size()).compare(kName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString tooLong() {
    return QStringLiteral("这一行太长（超过%1MB），不是vCard的内容！")
        .arg(VCardLines::kMaxLine / (1024 * 1024));
}

} // namespace

VCardLines::VCardLines(QIODevice& device, QString source)
    : m_device(device)
    , m_source(std::move(source))
    , m_buffer(kBlock, Qt::Uninitialized) {}

void VCardLines::append(QByteArrayView from, int startLine) {
    if (m_joined.size() + from.size() > kMaxLine)
        throw VCardError(m_source, startLine, tooLong());
    m_joined.append(from);
}

// Reads more of the device after the unread bytes (and the line held); false when there is no more.
bool VCardLines::fill() {
    if (m_atEnd)
        return false;
    // Bytes before the held line, or before the unread ones, are dropped and the rest moved to the
    // front. m_peekedAt counts from m_begin, so it needs no shift.
    const qsizetype keep = m_heldAt >= 0 ? m_heldAt : m_begin;
    if (keep > 0) {
        std::memmove(m_buffer.data(), m_buffer.constData() + keep, std::size_t(m_end - keep));
        m_end -= keep;
        m_begin -= keep;
        if (m_heldAt >= 0)
            m_heldAt -= keep;
    }
    if (m_buffer.size() - m_end < kBlock)
        m_buffer.resize(m_end + kBlock);
    const qint64 n = m_device.read(m_buffer.data() + m_end, kBlock);
    // A zero-byte read while the device is not at its end counts as a failure.
    if (n < 0 || (n == 0 && !m_device.atEnd()))
        throw VCardError(m_source, m_fileLine + 1,
                         QStringLiteral("读取文件出错：%1！").arg(m_device.errorString()));
    if (n == 0) {
        m_atEnd = true;
        return false;
    }
    m_end += n;
    return true;
}

bool VCardLines::peek(QByteArrayView& line) {
    // A line already peeked but not taken is given again from its stored offsets, which stay right
    // after the buffer moves.
    if (m_taken > 0) {
        line = QByteArrayView(m_buffer.constData() + m_begin + m_peekedAt, m_peekedSize);
        return true;
    }
    qsizetype searched = m_begin;
    for (;;) {
        const auto* found = static_cast<const char*>(
            std::memchr(m_buffer.constData() + searched, '\n', std::size_t(m_end - searched)));
        if (found) {
            const qsizetype at = found - m_buffer.constData();
            m_taken = at + 1 - m_begin;
            line = QByteArrayView(m_buffer.constData() + m_begin, at - m_begin);
            break;
        }
        if (m_end - m_begin > kMaxLine)
            throw VCardError(m_source, m_fileLine + 1, tooLong());
        // The search resumes after the bytes already searched: searched is made relative before
        // fill moves them and absolute again after.
        searched = m_end - m_begin;
        if (!fill()) {
            if (m_end == m_begin)
                return false;
            m_taken = m_end - m_begin;
            line = QByteArrayView(m_buffer.constData() + m_begin, m_end - m_begin);
            break;
        }
        searched += m_begin;
    }
    if (line.endsWith('\r'))
        line.chop(1);
    // The byte-order mark is dropped only from the file's first line, and only from the view, not
    // the buffer.
    if (m_atStart && m_begin == 0 && line.startsWith("\xEF\xBB\xBF"))
        line = line.sliced(3);
    m_peekedAt = line.data() - (m_buffer.constData() + m_begin);
    m_peekedSize = line.size();
    return true;
}

void VCardLines::take() {
    m_begin += m_taken;
    m_taken = 0;
    m_atStart = false;
    ++m_fileLine;
}

bool VCardLines::next(QByteArrayView& line, int& lineNumber) {
    // Releases the previous logical line's bytes so fill may discard them; its view is invalid
    // from here.
    m_heldAt = -1;
    QByteArrayView physical;
    if (!peek(physical))
        return false;
    if (physical.size() > kMaxLine)
        throw VCardError(m_source, m_fileLine + 1, tooLong());
    // The line is held in place so fill keeps its bytes while the lines after it are peeked.
    m_heldAt = physical.data() - m_buffer.constData();
    m_heldSize = physical.size();
    take();
    lineNumber = m_fileLine;
    for (;;) {
        const QByteArrayView current = m_heldAt >= 0 ? held() : QByteArrayView(m_joined);
        // Judged on the line joined so far, so a value broken over many lines keeps joining. A
        // soft break wins over a fold: the next line is joined whole, blank included.
        const bool softBreak = current.endsWith('=') && isQuotedPrintable(current);
        if (!peek(physical))
            break;
        const bool folded = !physical.isEmpty() && (physical[0] == ' ' || physical[0] == '\t');
        // A line that does not continue stays peeked, and the next call gives it without searching
        // again.
        if (!softBreak && !folded)
            break;
        if (m_heldAt >= 0) {
            m_joined.truncate(0);
            m_joined.append(held());
            m_heldAt = -1;
        }
        if (softBreak) {
            m_joined.chop(1);
            append(physical, lineNumber);
        } else {
            append(physical.sliced(1), lineNumber);
        }
        take();
    }
    line = m_heldAt >= 0 ? held() : QByteArrayView(m_joined);
    return true;
}

} // namespace zanvoro
