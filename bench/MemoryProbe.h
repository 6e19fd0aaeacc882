#pragma once

#include <QString>
#include <optional>

namespace zanvoro::bench {

// The memory a list takes, measured in a fresh process: this program runs itself again with
// childFlag(), and that child only opens the list and reads a few screens, so that what it reports
// is the list's and not what other measurements left behind.
class MemoryProbe {
public:
    struct Result {
        double beforeMb = 0; // resident before the database was opened
        double afterMb = 0;  // resident after opening the list and reading the screens
        double peakMb = 0;   // largest resident set of the child
    };

    static const char* childFlag() { return "--memory-probe"; }

    // Runs the child on sql; nothing when it fails.
    static std::optional<Result> measure(const QString& database, const QString& sql);
    // The child's work: opens sql, reads the first screens, one in the middle and the last, and
    // prints the three numbers. Gives the exit code.
    static int runChild(const QString& database, const QString& sql);
};

} // namespace zanvoro::bench
