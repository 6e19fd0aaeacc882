/*
 * Turns errors into a stop box. capture() runs a body and turns any exception it raises into text,
 * and guard() shows that text. show() adds the full stop and the application title.
 */
#include "ErrorDisplay.h"

#include "AppError.h"
#include "AppInfo.h"
#include "MessageBoxes.h"

#include <QApplication>

namespace zanvoro {

QString ErrorDisplay::withFullStop(const QString& message) {
    // The test compares UTF-16 code units: text ending in '!', ')' or a blank sorts before '.' and
    // gets nothing, while a letter or a CJK character gets one, e.g. "Disk full" becomes "Disk
    // full.".
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ErrorDisplay::show(const QString& message) {
    MessageBoxes::show(QApplication::activeWindow(), withFullStop(message), appTitle(), QMessageBox::Critical,
                       QMessageBox::Ok);
}

bool ErrorDisplay::guard(const std::function<void()>& body) {
    const std::optional<QString> error = capture(body);
    if (error)
        show(*error);
    return !error;
}

std::optional<QString> ErrorDisplay::capture(const std::function<void()>& body) {
    try {
        body();
        return std::nullopt;
    } catch (const AppError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace zanvoro
