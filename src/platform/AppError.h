#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace zanvoro {

// Base of every error the program raises on purpose. It carries the text the user is shown.
class AppError : public std::exception {
public:
    explicit AppError(QString message);
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace zanvoro
