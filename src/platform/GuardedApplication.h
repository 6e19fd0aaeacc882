#pragma once

#include <QApplication>

namespace zanvoro {

// The application object. Handlers guard their own bodies; this is the last line: an error that
// still reaches the event loop is shown by the general error display instead of ending the program.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace zanvoro
