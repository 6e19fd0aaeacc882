#pragma once

#include "BenchArguments.h"

#include <QString>

namespace zanvoro::bench {

// The generated card database the list benchmark runs on, kept in /tmp between runs.
class BenchDatabase {
public:
    // /tmp/zanvoro-bench-1m.mdb for a million cards, /tmp/zanvoro-bench-<cards>.mdb otherwise.
    static QString cachePath(int cards);
    // The cached database with `cards` cards, generated first (into a temporary directory, then
    // moved into place) when it is missing or holds a different number of cards.
    static QString ensure(int cards);
    // The file of the command line, else the cached database of its number of cards.
    static QString chosen(const BenchArguments& arguments);

private:
    static bool holds(const QString& path, int cards);
};

} // namespace zanvoro::bench
