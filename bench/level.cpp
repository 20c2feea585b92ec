// A whole frame of the first level, headless, with the demo pilot flying the route: the CPU
// time of each frame (mean and 99th percentile over the flight) and the resident memory while
// the level runs.

#include "app/BuildPaths.h"
#include "app/Runtime.h"
#include "bench/FrameMeasures.h"

#include "game/tools/DemoPilot.h"

#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>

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
    bench::MeasureHeadlessFrames(state, runtime);
}
BENCHMARK(LevelFrameWithDemoPilot)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace

BENCHMARK_MAIN();
