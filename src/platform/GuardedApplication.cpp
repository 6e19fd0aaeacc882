/*
 * Wraps every event delivery in ErrorDisplay::guard(), so an exception from any handler is shown
 * and the event then counts as unhandled.
 */
#include "GuardedApplication.h"

#include "ErrorDisplay.h"

namespace zanvoro {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    ErrorDisplay::guard([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace zanvoro
