#include "VCardLines.h"

#include "VCardError.h"

namespace zanvoro {
namespace {

constexpr qsizetype kChunk = 64 * 1024;

// Whether the head of a property line (before its first colon outside quotes) names the
// quoted-printable encoding.
bool isQuotedPrintable(const QByteArray& line) {
    bool quoted = false;
    qsizetype end = 0;
    for (; end < line.size(); ++end) {
        if (line[end] == '"')
            quoted = !quoted;
        else if (line[end] == ':' && !quoted)
            break;
    }
    if (end == line.size())
        return false;
    return QByteArrayView(line.constData(), end).toByteArray().toUpper().contains("QUOTED-PRINTABLE");
}

QString tooLong() {
    return QStringLiteral("这一行太长（超过%1MB），不是vCard的内容！")
        .arg(VCardLines::kMaxLine / (1024 * 1024));
}

} // namespace

VCardLines::VCardLines(QIODevice& device, QString source)
    : m_device(device)
    , m_source(std::move(source))
    , m_buffer(kChunk) {}

void VCardLines::append(QByteArray& to, const char* from, qsizetype size, int startLine) {
    if (to.size() + size > kMaxLine)
        throw VCardError(m_source, startLine, tooLong());
    to.append(from, size);
}

bool VCardLines::readPhysical(QByteArray& line) {
    line.clear();
    bool any = false;
    for (;;) {
        const qint64 n = m_device.readLine(m_buffer.data(), kChunk);
        if (n <= 0) {
            if (!m_device.atEnd())
                throw VCardError(m_source, m_fileLine + 1,
                                 QStringLiteral("读取文件出错：%1！").arg(m_device.errorString()));
            break;
        }
        any = true;
        append(line, m_buffer.data(), n, m_fileLine + 1);
        if (line.endsWith('\n'))
            break;
    }
    if (!any)
        return false;
    ++m_fileLine;
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (m_atStart) {
        m_atStart = false;
        if (line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
    }
    return true;
}

bool VCardLines::next(QByteArray& line, int& lineNumber) {
    if (m_haveAhead) {
        line = m_ahead;
        m_haveAhead = false;
    } else if (!readPhysical(line)) {
        return false;
    }
    lineNumber = m_fileLine;
    QByteArray following;
    for (;;) {
        const bool softBreak = line.endsWith('=') && isQuotedPrintable(line);
        if (!readPhysical(following))
            return true;
        if (softBreak) {
            line.chop(1);
            append(line, following.constData(), following.size(), lineNumber);
        } else if (!following.isEmpty() && (following[0] == ' ' || following[0] == '\t')) {
            append(line, following.constData() + 1, following.size() - 1, lineNumber);
        } else {
            m_ahead = following;
            m_haveAhead = true;
            return true;
        }
    }
}

} // namespace zanvoro
