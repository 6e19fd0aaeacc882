#pragma once

#include <QtGlobal>

namespace zanvoro {

// The one pseudo-random generator of the process. It starts from a fixed state, never from the
// clock, so its draws follow the same sequence at every start of the program.
class ProcessRandom {
public:
    // A uniform draw from 0 to bound - 1; 0 when bound is not positive.
    static int below(int bound);
};

} // namespace zanvoro
