#pragma once
// What the fuzz targets share: a folder of their own (removed at exit) holding a copy of the
// game's content, and the whole game put together headless over it, as the program does.

#include "app/Runtime.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace fuzzing {

// The folder, made on first use: "content" (a copy of the shipped content) and room for the
// target's own files.
const std::filesystem::path& WorkFolder();

// Writes `size` bytes to a file of the work folder (relative path) and returns its path.
std::filesystem::path WriteWorkFile(const std::string& relative, const uint8_t* data, size_t size);

// The game headless on the copied content, with a store of its own and no log output.
std::unique_ptr<app::Runtime> MakeGame();

}  // namespace fuzzing
