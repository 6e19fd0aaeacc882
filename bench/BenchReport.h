#pragma once

#include "Samples.h"

namespace zanvoro::bench {

// The lines a benchmark prints its times in.
class BenchReport {
public:
    // "  <label> median 1234.5 ms   min ... ms   max ... ms", the label padded to `width`, each time
    // to `digits` places.
    static void median(const char* label, const Samples& samples, int width, int digits = 9);
    // The heading over runs(): median, min and max.
    static void runsHeading(int width);
    // "  <label>  median min max   and every run", in whole milliseconds.
    static void runs(const char* label, const Samples& samples, int width);
};

} // namespace zanvoro::bench
