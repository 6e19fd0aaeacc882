#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace zanvoro::bench {

// Times in milliseconds from repeated runs of one measurement; the median is what is reported.
class Samples {
public:
    using Clock = std::chrono::steady_clock;

    static double millisecondsSince(Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    void add(double milliseconds) { m_values.push_back(milliseconds); }
    bool isEmpty() const { return m_values.empty(); }
    // In the order they were taken.
    const std::vector<double>& values() const { return m_values; }
    double median() const {
        if (m_values.empty())
            return 0.0;
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t middle = sorted.size() / 2;
        return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
    }
    // The value below which the given share (0..1) of the values lie, by nearest rank.
    double percentile(double share) const {
        if (m_values.empty())
            return 0.0;
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    }
    double minimum() const {
        return m_values.empty() ? 0.0 : *std::min_element(m_values.begin(), m_values.end());
    }
    double maximum() const {
        return m_values.empty() ? 0.0 : *std::max_element(m_values.begin(), m_values.end());
    }

private:
    std::vector<double> m_values;
};

} // namespace zanvoro::bench
