#pragma once
// Reading a whole file the game was given (a scene, a prefab, a build list, an input script):
// only a regular file, and only up to a size limit, so that a device, a pipe or a huge file
// can never hang the start or exhaust memory. Errors say what is wrong in words; the caller
// adds which file it is.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

struct FileTextError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The limits of what the game reads.
constexpr uint64_t kMaxContentFileBytes = uint64_t{64} << 20;  // a scene, a prefab, build.json
constexpr uint64_t kMaxScriptFileBytes = uint64_t{1} << 20;    // an input script

// The file's bytes. `kind` names the file in the size message ("a scene file"). Throws
// FileTextError: missing or unreadable, not a regular file (a folder, a pipe, a device), or
// larger than `maxBytes`.
std::string ReadFileText(const std::filesystem::path& path, uint64_t maxBytes,
                         const std::string& kind);

// "64 MB (67108864 bytes)", "512 bytes".
std::string DescribeSize(uint64_t bytes);

// A file system error in words, for messages about paths ("the name is too long", "the links
// loop").
std::string DescribePathError(const std::error_code& error);

}  // namespace engine
