#pragma once
// The renderers' linked shader programs, kept between runs as the driver's own binaries, one
// file each in a folder. A program loaded from its binary skips the shader compiler; on a
// software renderer the compiler's first use alone sets up about 6 MB of built-in functions
// that stay for the whole run, and costs a few milliseconds of start-up. A binary the driver
// no longer takes (after an update, or a damaged file) is compiled afresh and written again.
//
//     engine::KeepShaderProgramsIn(engine::CacheFolder() / "programs");  // before Initialize

#include <cstdint>
#include <filesystem>

namespace engine {

// Where programs are kept from now on; an empty path keeps none. The folder is made when the
// first program is written.
void KeepShaderProgramsIn(std::filesystem::path folder);

struct ProgramCacheCounts {
    int loaded = 0;    // programs made from a kept binary
    int compiled = 0;  // programs compiled from their sources
    int refused = 0;   // kept binaries the driver (or this cache) would not take
    int written = 0;   // binaries kept
};
// Since the folder was set.
ProgramCacheCounts ProgramCacheCountsSoFar();

}  // namespace engine
