#pragma once
// The bounds that keep every run finite and every number the command line or a script gives
// in a range the game can count in. docs/headless.md lists them.

#include <cstdint>

namespace app {

// The longest run (--seconds, --at, the latest time of a script command), in seconds.
constexpr double kLongestRun = 1e6;
// The shortest frame (--dt), in seconds: with the longest run, at most 1e10 frames.
constexpr double kShortestFrame = 1e-4;
// The most frames a run may ask for (--frames): about 19 days at 60 frames a second.
constexpr int64_t kMostFrames = 100'000'000;

}  // namespace app
