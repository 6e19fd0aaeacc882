#pragma once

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

} // namespace zanvoro::bench
