#pragma once

#include <QString>

class QWidget;

namespace zanvoro {

class TDM;

// Before the login: a card database the Windows program made is converted in its place, and the
// user is told once what was done. A database that cannot be converted is left as it is, with a
// message saying so; the program then goes on as for any database it cannot open.
class WindowsDatabaseStartup {
public:
    // Whether the database of dm was converted (in its place, through dm's replacement of the
    // file); called before dm.DataModuleCreate(). Does nothing for any other file.
    static bool run(TDM& dm, QWidget* parent = nullptr);

    static QString convertedText(const QString& keptName);
    static QString refusedText();
};

} // namespace zanvoro
