#pragma once

#include <QString>
#include <QStringList>

namespace zanvoro::bench {

// The command line of a benchmark that runs on a file it can also generate:
// [path] [--repetitions N] [--cards N].
struct BenchArguments {
    QString path; // the file to run on; empty: the generated one
    int repetitions = 5;
    int cards = 0; // how many cards the generated file holds

    // Takes the arguments after the program's name; false on anything else or a count below one.
    bool parse(const QStringList& args);
};

} // namespace zanvoro::bench
