#include "ErrorDisplay.h"

#include "AppError.h"
#include "AppInfo.h"
#include "MessageBoxes.h"

#include <QApplication>

namespace zanvoro {

QString ErrorDisplay::withFullStop(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ErrorDisplay::show(const QString& message) {
    MessageBoxes::show(QApplication::activeWindow(), withFullStop(message), appTitle(), QMessageBox::Critical,
                       QMessageBox::Ok);
}

bool ErrorDisplay::guard(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const AppError& error) {
        show(error.message());
    } catch (const std::exception& error) {
        show(QString::fromUtf8(error.what()));
    } catch (...) {
        show(QStringLiteral("Unknown error"));
    }
    return false;
}

} // namespace zanvoro
