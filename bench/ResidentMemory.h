#pragma once
// What the benchmarks read of the process's memory.

#include <fstream>
#include <string>

namespace bench {

// Resident set size in MB, from /proc.
inline double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

}  // namespace bench
