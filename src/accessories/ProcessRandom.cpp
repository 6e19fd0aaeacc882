#include "ProcessRandom.h"

#include <cstdint>
#include <random>

namespace zanvoro {
namespace {

std::mt19937& generator() {
    static std::mt19937 engine; // the engine's default seed
    return engine;
}

} // namespace

int ProcessRandom::below(int bound) {
    if (bound <= 0)
        return 0;
    // Rejecting the top, incomplete span of the engine's range keeps every value equally likely.
    const auto span = static_cast<std::uint32_t>(bound);
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    std::uint32_t draw = 0;
    do
        draw = static_cast<std::uint32_t>(generator()());
    while (draw >= limit);
    return static_cast<int>(draw % span);
}

} // namespace zanvoro
