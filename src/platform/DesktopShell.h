#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zanvoro {

// The desktop shell: opening an address (mail, web) with the user's own program, and starting a
// desktop program. Outcomes are reported but callers may ignore them. Tests record the requests
// instead of carrying them out.
class DesktopShell {
public:
    static bool open(const QString& address);
    // Starts the first of the candidate programs that is installed.
    static bool startFirstInstalled(const QStringList& candidates);

    static QStringList textEditors();
    static QStringList calculators();

    static void setScripted(bool scripted);
    static const QStringList& requests();
};

} // namespace zanvoro
