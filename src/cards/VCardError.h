#pragma once

#include "AppError.h"

namespace zanvoro {

// A vCard file that cannot be read: the file's name (when known), the line and what is wrong.
class VCardError : public AppError {
public:
    VCardError(const QString& source, int line, const QString& reason);

    const QString& source() const noexcept { return m_source; }
    int line() const noexcept { return m_line; }
    const QString& reason() const noexcept { return m_reason; }

private:
    QString m_source;
    int m_line;
    QString m_reason;
};

} // namespace zanvoro
