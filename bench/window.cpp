// The window build's whole frame: Level1 with the demo pilot flying, drawn at 1280 x 720 on
// SDL's offscreen driver as fast as frames come (no pacing). Reports the CPU time of every
// thread of the process per frame (the figure that has to stay within one core's 16.7 ms for
// 60 Hz), the frames a second, and how many cores that kept busy. Set LP_NUM_THREADS=1 to give
// the software renderer one rasterizer thread. Measured with full effects and with the light ones
// a live window on a software renderer draws (no bloom), and in Level2's canyon with the light
// effects and the 3D picture drawn at half the window's width and height (the options' render
// scale), the cheapest the options make a frame.

#include "app/BuildPaths.h"
#include "app/Runtime.h"
#include "bench/FrameMeasures.h"
#include "bench/OffscreenWindow.h"

#include "engine/render/DisplaySettings.h"
#include "engine/render/backend/ProgramCache.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int kFrames = 900;  // 15 s of the flight, take-off to the middle of the route

app::RuntimeOptions Options(const char* scene = "Level1") {
    app::RuntimeOptions options;
    options.contentDir = app::build::ContentDir();
    options.prefsFile =
        (std::filesystem::temp_directory_path() / "skylark-bench-window.db").string();
    options.scene = scene;
    options.demo = true;
    options.terminalLog = false;
    return options;
}

void WindowLevelFrame(benchmark::State& state, engine::EffectsQuality quality,
                      const char* scene = "Level1", int renderScalePercent = 100) {
    std::filesystem::remove(Options().prefsFile);
    // Kept from one run of the benchmark to the next, as the game keeps them from one start to
    // the next: the resident memory is then a player's, whose game never runs the compiler.
    engine::KeepShaderProgramsIn(std::filesystem::temp_directory_path() /
                                 "skylark-bench-window-programs");
    app::Runtime runtime(Options(scene));
    bench::OffscreenWindow window(runtime);
    if (!window.ready()) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    window.renderer().SetEffectsQuality(quality);
    runtime.Start();
    engine::DisplaySettings::Current().renderScalePercent = renderScalePercent;
    bench::MeasureWindowFrames(state, runtime, window, kFrames);
}
BENCHMARK_CAPTURE(WindowLevelFrame, FullEffects, engine::EffectsQuality::Full)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(WindowLevelFrame, LightEffects, engine::EffectsQuality::Light)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(WindowLevelFrame, Level2LightEffectsHalfScale, engine::EffectsQuality::Light,
                  "Level2", 50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
