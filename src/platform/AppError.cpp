/*
 * Keeps the message and a UTF-8 copy of it, so what() returns a pointer that lives as long as the
 * error.
 */
#include "AppError.h"

namespace zanvoro {

AppError::AppError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8()) {}

} // namespace zanvoro
