#pragma once

#include <cstdint>
#include <iterator>
#include <random>

namespace zanvoro::bench {

// A seeded source of choices. Every choice is made from the raw engine output with plain integer
// arithmetic, so a given seed gives the same data with every compiler and standard library.
class Random {
public:
    static constexpr std::uint32_t kSeed = 20261212;

    explicit Random(std::uint32_t seed = kSeed)
        : m_engine(seed) {}

    // 0 <= result < bound
    int below(int bound) { return static_cast<int>(m_engine() % static_cast<std::uint32_t>(bound)); }
    // lowest <= result <= highest
    int between(int lowest, int highest) { return lowest + below(highest - lowest + 1); }
    // true in perMille of every thousand calls: permille(25) is 2.5%
    bool permille(int perMille) { return below(1000) < perMille; }
    // An index that favours the front of a list: index k comes with probability about
    // (sqrt(k+1) - sqrt(k)) / sqrt(n), as common surnames outnumber rare ones.
    int frontWeighted(int bound) {
        const std::uint64_t u = m_engine();
        const std::uint64_t square = (u * u) >> 32; // u^2 / 2^32, below 2^32
        return static_cast<int>((square * static_cast<std::uint64_t>(bound)) >> 32);
    }

    template <typename Array> const auto& pick(const Array& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(std::size(items))))];
    }
    template <typename Array> const auto& pickFrontWeighted(const Array& items) {
        return items[static_cast<std::size_t>(frontWeighted(static_cast<int>(std::size(items))))];
    }

private:
    std::mt19937 m_engine;
};

} // namespace zanvoro::bench
