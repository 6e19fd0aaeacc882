/*
 * Runs every added measurement once a round, with a warm-up round first, and stores each line's
 * wall and processor milliseconds for printing.
 */
#include "TimedLines.h"

#include "BenchReport.h"
#include "ProcessorTime.h"

namespace zanvoro::bench {

void TimedLines::add(const char* label, std::function<double()> measure) {
    m_lines.push_back({label, std::move(measure), {}, {}});
}

void TimedLines::measure(int repetitions, const std::function<void()>& before) {
    for (int round = -1; round < repetitions; ++round) {
        for (std::size_t k = 0; k < m_lines.size(); ++k) {
            // In C++ -1 % 2 is -1, so the warm-up round runs in reverse, round 0 runs in order and
            // round 1 runs reversed.
            Line& line = m_lines[round % 2 == 0 ? k : m_lines.size() - 1 - k];
            if (before)
                before();
            const double processor = processorMilliseconds();
            const double ms = line.measure();
            if (round >= 0) {
                line.processor.add(processorMilliseconds() - processor);
                line.times.add(ms);
            }
        }
    }
}

void TimedLines::print(int width) const {
    for (const Line& line : m_lines)
        BenchReport::runs(line.label, line.times, width);
}

} // namespace zanvoro::bench
