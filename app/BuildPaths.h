#pragma once
// Where this build's sources and programs lie, as CMake configured it: the game's content when
// no --content is given, and what tests and benchmarks read or run. The paths are written into
// one generated source (build/<preset>/generated/BuildPaths.cpp) rather than onto every compile
// line, so a clone of the repository in another folder rebuilds that one file and takes the
// rest from the compiler cache.

namespace app::build {

const char* SourceDir();
// The content folder of the source tree.
const char* ContentDir();
// The game program of this build.
const char* GameProgram();
// The store's save-in-a-loop helper of the test build; "" in a build without tests.
const char* SaveLoopProgram();

}  // namespace app::build
