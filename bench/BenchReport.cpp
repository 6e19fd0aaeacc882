/*
 * Prints benchmark timings to standard output in fixed-width columns, taking the median, minimum
 * and maximum from Samples.
 */
#include "BenchReport.h"

#include <cstdio>

namespace zanvoro::bench {

void BenchReport::median(const char* label, const Samples& samples, int width, int digits) {
    // %-*s left-aligns the label in `width` characters; each %*.1f right-aligns a time in `digits`
    // characters with one decimal.
    std::printf("  %-*s median %*.1f ms   min %*.1f ms   max %*.1f ms\n", width, label, digits,
                samples.median(), digits, samples.minimum(), digits, samples.maximum());
}

void BenchReport::runsHeading(int width) {
    std::printf("  %-*s %7s %7s %7s\n", width, "", "median", "min", "max");
}

void BenchReport::runs(const char* label, const Samples& samples, int width) {
    std::printf("  %-*s %7.0f %7.0f %7.0f  ", width, label, samples.median(), samples.minimum(),
                samples.maximum());
    // The individual samples follow the summary on the same line, rounded to whole milliseconds,
    // in the order Samples gives them.
    for (double value : samples.values())
        std::printf(" %.0f", value);
    std::printf("\n");
}

} // namespace zanvoro::bench
