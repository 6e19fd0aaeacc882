#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zanvoro::bench {

// The command line of a benchmark that runs on a file it can also generate:
// [path] [--repetitions N] [--cards N], and options of the benchmark's own.
struct BenchArguments {
    QString path; // the file to run on; empty: the generated one
    int repetitions = 5;
    int cards = 0;          // how many cards the generated file holds
    bool takesPath = true;  // whether a file may be given
    bool takesCards = true; // whether --cards may be given

    // An option of the benchmark's own without a value ("--import-only"): `value` is set when given.
    void addFlag(const char* name, bool& value);
    // One with a number ("--notes N"), at least `minimum`, into `value` (which holds its default).
    void addNumber(const char* name, int& value, int minimum = 1);

    // Takes the arguments after the program's name; false on anything else or a number below its
    // least.
    bool parse(const QStringList& args);

private:
    struct Number {
        QString name;
        int* value;
        int minimum;
    };
    struct Flag {
        QString name;
        bool* value;
    };

    std::vector<Number> m_numbers;
    std::vector<Flag> m_flags;
};

} // namespace zanvoro::bench
