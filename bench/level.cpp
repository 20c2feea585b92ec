// A whole frame of the first level, headless, with the demo pilot flying the route: the CPU
// time of each frame (mean and 99th percentile over the flight) and the resident memory while
// the level runs.

#include "app/BuildPaths.h"
#include "app/Runtime.h"
#include "bench/ResidentMemory.h"

#include "game/tools/DemoPilot.h"

#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The level flown from its take-off to beyond its last pickup, at 60 frames a second.
constexpr int kFrames = 4200;

app::RuntimeOptions Options() {
    app::RuntimeOptions options;
    options.headless = true;
    options.contentDir = app::build::ContentDir();
    options.prefsFile =
        (std::filesystem::temp_directory_path() / "skylark-bench-level.db").string();
    options.scene = "Level1";
    options.terminalLog = false;
    return options;
}

double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

void LevelFrameWithDemoPilot(benchmark::State& state) {
    std::filesystem::remove(Options().prefsFile);
    app::Runtime runtime(Options());
    runtime.Start();
    runtime.Frame(1.0 / 60.0);
    auto* pilot = engine::FindObjectOfType<Skylark::DemoPilot>();
    if (!pilot) {
        state.SkipWithError("Level1 has no DemoPilot");
        return;
    }
    pilot->SetEnabled(true);
    std::vector<double> frames;
    frames.reserve(kFrames);
    for (auto _ : state) {
        double before = ThreadCpuMicroseconds();
        runtime.Frame(1.0 / 60.0);
        frames.push_back(ThreadCpuMicroseconds() - before);
    }
    double total = 0;
    for (double frame : frames)
        total += frame;
    std::sort(frames.begin(), frames.end());
    state.counters["mean_us"] = total / frames.size();
    state.counters["p99_us"] = frames[frames.size() * 99 / 100];
    state.counters["max_us"] = frames.back();
    state.counters["resident_MB"] = bench::ResidentMegabytes();
    state.counters["private_MB"] = bench::PrivateMegabytes();
}
BENCHMARK(LevelFrameWithDemoPilot)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace

BENCHMARK_MAIN();
