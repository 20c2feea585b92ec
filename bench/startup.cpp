// Start-up: from nothing to the first frame of the game, headless and in a window (SDL's
// offscreen driver), with the menu scene loaded; and the resident memory once it runs.

#include "app/Runtime.h"
#include "bench/OffscreenWindow.h"
#include "bench/ResidentMemory.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

app::RuntimeOptions Options(bool headless) {
    app::RuntimeOptions options;
    options.headless = headless;
    options.contentDir = SKYLARK_CONTENT_DIR;
    options.prefsFile =
        (std::filesystem::temp_directory_path() / "skylark-bench-startup.db").string();
    options.scene = "Menu";
    options.terminalLog = false;
    return options;
}

void HeadlessToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        app::Runtime runtime(Options(true));
        runtime.Start();
        runtime.Frame(1.0 / 60.0);
    }
}
BENCHMARK(HeadlessToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void WindowToFirstFrame(benchmark::State& state) {
    double resident = 0;
    for (auto _ : state) {
        app::Runtime runtime(Options(false));
        bench::OffscreenWindow window(runtime);
        if (!window.ready()) {
            state.SkipWithError(window.error().c_str());
            return;
        }
        runtime.Start();
        runtime.Frame(1.0 / 60.0);
        window.SwapBuffers();
        resident = bench::ResidentMegabytes();
    }
    state.counters["resident_MB"] = resident;
}
BENCHMARK(WindowToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
