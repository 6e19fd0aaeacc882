#pragma once

#include "Samples.h"

#include <functional>
#include <vector>

namespace zanvoro::bench {

// Measurements taken in turn, each once a round: a first round unmeasured (so that every file is
// in the system's cache for all of them), then the rounds measured, the order reversed every other
// round (the first measured round in the order added). Each line keeps its times (what its function
// gives, in milliseconds) and the processor time each took (processorMilliseconds).
class TimedLines {
public:
    struct Line {
        const char* label;
        std::function<double()> measure;
        Samples times;
        Samples processor;
    };

    void add(const char* label, std::function<double()> measure);
    // `before` runs ahead of each measurement, outside it.
    void measure(int repetitions, const std::function<void()>& before = {});

    const Line& operator[](std::size_t line) const { return m_lines[line]; }
    // Each line's times as BenchReport::runs prints them.
    void print(int width) const;

private:
    std::vector<Line> m_lines;
};

} // namespace zanvoro::bench
