/*
 * Builds a VCardError's message from the line and reason, prefixed with the quoted file name when
 * one is given, and keeps all three for callers.
 */
#include "VCardError.h"

namespace zanvoro {
namespace {

QString compose(const QString& source, int line, const QString& reason) {
    if (source.isEmpty())
        return QStringLiteral("第%1行：%2").arg(line).arg(reason);
    return QStringLiteral("文件“%1”第%2行：%3").arg(source).arg(line).arg(reason);
}

} // namespace

VCardError::VCardError(const QString& source, int line, const QString& reason)
    : AppError(compose(source, line, reason))
    , m_source(source)
    , m_line(line)
    , m_reason(reason) {}

} // namespace zanvoro
