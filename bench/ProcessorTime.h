#pragma once

#include "Samples.h"

#include <functional>
#include <sys/resource.h>

namespace zanvoro::bench {

// Processor time (user and system) in milliseconds used so far by this process, all its threads,
// and by its children that have ended and been waited for. The difference across a measurement
// is what it cost the machine, which a busy machine disturbs far less than the wall time.
inline double processorMilliseconds() {
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        for (const timeval& t : {usage.ru_utime, usage.ru_stime})
            total += double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0;
    }
    return total;
}

// Runs one measurement; gives its wall time and, when keep is set, adds the processor time it
// took to cpu.
inline double withCpu(const std::function<double()>& measure, Samples& cpu, bool keep) {
    const double before = processorMilliseconds();
    const double wall = measure();
    if (keep)
        cpu.add(processorMilliseconds() - before);
    return wall;
}

} // namespace zanvoro::bench
