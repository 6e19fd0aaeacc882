#pragma once

#include <QString>

class QWidget;

namespace zanvoro {

// Before the login: a card database the Windows program made is converted in its place, and the
// user is told once what was done. A database that cannot be converted is left as it is, with a
// message saying so; the program then goes on as for any database it cannot open.
class WindowsDatabaseStartup {
public:
    // Whether the database at databasePath was converted. Does nothing for any other file.
    static bool run(const QString& databasePath, QWidget* parent = nullptr);

    static QString convertedText(const QString& keptName);
    static QString refusedText();
};

} // namespace zanvoro
