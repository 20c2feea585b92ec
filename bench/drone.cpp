// The drone's scenes with the drone pilot flying each room and back: the whole frame headless
// (CPU time of each frame, mean and 99th percentile), and the window build's frame at 1280 x 720
// on SDL's offscreen driver, unpaced, with the light effects a live window on a software
// renderer draws: the CPU time of all the process's threads per frame, the frames a second and
// the cores kept busy (60 Hz within one core is 16.7 ms of CPU a frame). Set LP_NUM_THREADS=1 to
// give the software renderer one drawing thread, as the game does in a window.

#include "app/BuildPaths.h"
#include "app/Runtime.h"
#include "bench/FrameMeasures.h"
#include "bench/OffscreenWindow.h"

#include "game/tools/DronePilot.h"

#include "engine/core/World.h"
#include "engine/render/backend/ProgramCache.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// 12 s of flight at 60 frames a second: well into the way back in every set.
constexpr int kFrames = 720;

app::RuntimeOptions Options(const std::string& scene, bool headless) {
    app::RuntimeOptions options;
    options.headless = headless;
    options.contentDir = app::build::ContentDir();
    options.prefsFile =
        (std::filesystem::temp_directory_path() / "skylark-bench-drone.db").string();
    options.scene = scene;
    options.terminalLog = false;
    return options;
}

bool SwitchOnThePilot(app::Runtime& runtime, benchmark::State& state) {
    runtime.Frame(1.0 / 60.0);
    auto* pilot = engine::FindObjectOfType<Skylark::DronePilot>(true);
    if (!pilot) {
        state.SkipWithError("the scene has no drone pilot");
        return false;
    }
    pilot->SetEnabled(true);
    return true;
}

void HeadlessDroneFrame(benchmark::State& state, const std::string& scene) {
    std::filesystem::remove(Options(scene, true).prefsFile);
    app::Runtime runtime(Options(scene, true));
    runtime.Start();
    if (!SwitchOnThePilot(runtime, state)) return;
    bench::MeasureHeadlessFrames(state, runtime);
}

void WindowDroneFrame(benchmark::State& state, const std::string& scene) {
    std::filesystem::remove(Options(scene, false).prefsFile);
    // Kept from one run to the next, as the game keeps them from one start to the next.
    engine::KeepShaderProgramsIn(std::filesystem::temp_directory_path() /
                                 "skylark-bench-window-programs");
    app::Runtime runtime(Options(scene, false));
    bench::OffscreenWindow window(runtime);
    if (!window.ready()) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    window.renderer().SetEffectsQuality(engine::EffectsQuality::Light);
    runtime.Start();
    if (!SwitchOnThePilot(runtime, state)) return;
    bench::MeasureWindowFrames(state, runtime, window, kFrames);
    // What the last frame drew, to see where a set's drawing goes.
    const engine::RenderStats& drawn = window.renderer().lastFrame();
    state.counters["draw_calls"] = drawn.drawCalls;
    state.counters["shapes"] = drawn.shapes;
    state.counters["k_vertices"] = drawn.meshVertices / 1000.0;
}

#define DRONE_SCENE(name, scene)                                    \
    BENCHMARK_CAPTURE(HeadlessDroneFrame, name, std::string(scene)) \
        ->Unit(benchmark::kMicrosecond)                             \
        ->Iterations(kFrames);                                      \
    BENCHMARK_CAPTURE(WindowDroneFrame, name, std::string(scene))   \
        ->Unit(benchmark::kMillisecond)                             \
        ->Iterations(1);

DRONE_SCENE(Office, "Office")
DRONE_SCENE(Supermarket, "Supermarket")
DRONE_SCENE(Warehouse, "Warehouse")
DRONE_SCENE(Stereo, "_Drone_VR")

}  // namespace

BENCHMARK_MAIN();
