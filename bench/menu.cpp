// The garage: the whole frame headless (CPU time of each frame, mean and 99th percentile) and the
// window build's frame at 1280 x 720 on SDL's offscreen driver, unpaced, with the light effects a
// live window on a software renderer draws (60 Hz within one core is 16.7 ms of CPU a frame),
// while the carousel turns from one aircraft to the next every second; and how long the menu
// takes, from its load (--scene Menu), to answer a tap on START by showing the level map.
// bench_startup times the same answer after the startup scene hands over.

#include "app/Runtime.h"
#include "bench/FrameMeasures.h"
#include "bench/OffscreenWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/backend/ProgramCache.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kFrames = 600;

app::RuntimeOptions Options(bool headless) {
    app::RuntimeOptions options;
    options.headless = headless;
    options.contentDir = SKYLARK_CONTENT_DIR;
    options.prefsFile = (std::filesystem::temp_directory_path() / "skylark-bench-menu.db").string();
    options.scene = "Menu";
    options.terminalLog = false;
    return options;
}

// The right arrow pressed on one frame a second and let go on the next: the carousel is always
// turning toward the next aircraft or settling on it.
bench::BeforeFrame StepEverySecond(app::Runtime& runtime) {
    return [&runtime, frame = 0]() mutable {
        if (frame % 60 == 0) runtime.input().KeyDown("right");
        if (frame % 60 == 1) runtime.input().KeyUp("right");
        ++frame;
    };
}

void HeadlessMenuFrame(benchmark::State& state) {
    std::filesystem::remove(Options(true).prefsFile);
    app::Runtime runtime(Options(true));
    runtime.Start();
    runtime.Frame(1.0 / 60.0);
    bench::MeasureHeadlessFrames(state, runtime, StepEverySecond(runtime));
}
BENCHMARK(HeadlessMenuFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void WindowMenuFrame(benchmark::State& state) {
    std::filesystem::remove(Options(false).prefsFile);
    engine::KeepShaderProgramsIn(std::filesystem::temp_directory_path() /
                                 "skylark-bench-window-programs");
    app::Runtime runtime(Options(false));
    bench::OffscreenWindow window(runtime);
    if (!window.ready()) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    window.renderer().SetEffectsQuality(engine::EffectsQuality::Light);
    runtime.Start();
    runtime.Frame(1.0 / 60.0);
    bench::MeasureWindowFrames(state, runtime, window, kFrames, StepEverySecond(runtime));
}
BENCHMARK(WindowMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

engine::GameObject* StartButton() {
    engine::GameObject* canvas = engine::GameObject::Find("CanvasSelector");
    engine::Transform* button = canvas ? canvas->transform().Find("Start") : nullptr;
    return button ? &button->gameObject() : nullptr;
}

// From the runtime's creation with the menu as its scene to the first frame that shows the level
// map after a tap on START given on the menu's first frame: frames advance by the real time
// they take, as the window's loop runs them.
void MenuAnswersATap(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    bool headless = state.range(0) == 1;
    engine::KeepShaderProgramsIn(std::filesystem::temp_directory_path() /
                                 "skylark-bench-window-programs");
    double totalMs = 0;
    int runs = 0;
    for (auto _ : state) {
        std::filesystem::remove(Options(headless).prefsFile);
        auto start = Clock::now();
        app::Runtime runtime(Options(headless));
        std::unique_ptr<bench::OffscreenWindow> window;
        if (!headless) {
            window = std::make_unique<bench::OffscreenWindow>(runtime);
            if (!window->ready()) {
                state.SkipWithError(window->error().c_str());
                return;
            }
        }
        runtime.Start();
        auto last = Clock::now();
        auto frame = [&] {
            auto now = Clock::now();
            runtime.Frame(std::chrono::duration<double>(now - last).count());
            if (window) window->SwapBuffers();
            last = now;
        };
        frame();
        engine::GameObject* button = StartButton();
        if (!button) {
            state.SkipWithError("the menu has no START");
            return;
        }
        engine::Vector2 centre = engine::RectTransform::ScreenRectOf(*button).center();
        runtime.input().TouchDown(0, centre.x, centre.y);
        frame();
        runtime.input().TouchUp(0, centre.x, centre.y);
        for (int i = 0; i < 600 && !engine::GameObject::Find("LevelMap"); ++i)
            frame();
        if (!engine::GameObject::Find("LevelMap")) {
            state.SkipWithError("the menu never answered the tap");
            return;
        }
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++runs;
    }
    state.counters["tap_answered_ms"] = totalMs / runs;
}
BENCHMARK(MenuAnswersATap)
    ->ArgName("headless")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
