// Start-up: from nothing to the first frame of the game, headless and in a window (SDL's
// offscreen driver), with the menu scene loaded; and the resident memory once it runs.

#include "app/Runtime.h"
#include "app/Window.h"
#include "bench/ResidentMemory.h"

#include "engine/render/GlRenderer.h"
#include "engine/render/UiRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    double resident = 0;
    for (auto _ : state) {
        app::Runtime runtime(Options(false));
        std::string error;
        app::WindowOptions windowOptions;
        windowOptions.hidden = true;
        windowOptions.vsync = false;
        auto window = app::Window::Open(windowOptions, error);
        engine::GlRenderer renderer;
        engine::UiRenderer interface;
        if (!window || !renderer.Initialize(error) || !interface.Initialize(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer.SetFramebufferSize(window->drawableWidth(), window->drawableHeight());
        interface.SetFramebufferSize(window->drawableWidth(), window->drawableHeight());
        runtime.engine().AddModule(renderer);
        runtime.engine().AddModule(interface);
        runtime.Start();
        runtime.Frame(1.0 / 60.0);
        window->SwapBuffers();
        resident = bench::ResidentMegabytes();
        runtime.engine().RemoveModule(interface);
        runtime.engine().RemoveModule(renderer);
    }
    state.counters["resident_MB"] = resident;
}
BENCHMARK(WindowToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
