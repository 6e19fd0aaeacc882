#pragma once

namespace zanvoro::bench {

// This process's memory as the kernel reports it in /proc/self/status, in MB (2^20 bytes).
class ProcessMemory {
public:
    // VmRSS: the resident set now.
    static double residentMb();
    // VmHWM: the largest resident set so far.
    static double peakResidentMb();

private:
    static double statusFieldMb(const char* field);
};

} // namespace zanvoro::bench
