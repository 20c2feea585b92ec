#pragma once
// What the benchmarks read of the process's memory.

#include <fstream>
#include <string>

namespace bench {

// One "Key:  N kB" line of /proc/self/status, in MB.
inline double StatusMegabytes(const std::string& wanted) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == wanted) {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// Resident set size: everything in memory, shared libraries' code included.
inline double ResidentMegabytes() {
    return StatusMegabytes("VmRSS:");
}

// The part of it that is the process's own (heap, driver buffers), without the code of the
// libraries it maps: with a software GL driver most of the rest is the driver's compiler.
inline double PrivateMegabytes() {
    return StatusMegabytes("RssAnon:");
}

}  // namespace bench
