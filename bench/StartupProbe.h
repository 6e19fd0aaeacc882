#pragma once

#include "Samples.h"

#include <QString>
#include <optional>

namespace zanvoro::bench {

// The time from Enter at the login to the main window listing every card, in a fresh process: this
// program runs itself again with childFlag(), and the child starts the program's data module and
// main window on a copy of the database as the program does (the copy of the quick search starts
// reading at once), presses Enter in the login as soon as it is shown, and takes the time until
// the window with its list has been drawn once.
class StartupProbe {
public:
    struct Result {
        Samples enterToList; // Enter until the window and its list's first screen are drawn
        Samples copyReading; // of the runs, how long the copy was still reading after the list was drawn
        int rows = 0;
    };

    static const char* childFlag() { return "--startup-probe"; }

    // Runs the child on database, runs times; nothing when it fails.
    static std::optional<Result> measure(const QString& database, int runs);
    // The child's work; prints the times. Gives the exit code.
    static int runChild(int argc, char** argv);
};

} // namespace zanvoro::bench
