// Start-up: from nothing to the first frame of the game, headless and in a window (SDL's
// offscreen driver), with the menu scene loaded; the resident memory once it runs; as a player
// launches the game, from nothing to the menu answering a tap; and the first frames of a level
// in a window. bench_process times the headless program as a fresh process.

#include "app/BuildPaths.h"
#include "app/Runtime.h"
#include "bench/OffscreenWindow.h"
#include "bench/ResidentMemory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/backend/ProgramCache.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

app::RuntimeOptions Options(bool headless, const std::string& scene = "Menu") {
    app::RuntimeOptions options;
    options.headless = headless;
    options.contentDir = app::build::ContentDir();
    options.prefsFile =
        (std::filesystem::temp_directory_path() / "skylark-bench-startup.db").string();
    options.scene = scene;  // empty: build index 0, the start-up scene
    options.terminalLog = false;
    return options;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Frames as the window's loop runs them: each advances by the real time since the one before.
class LiveFrames {
public:
    LiveFrames(app::Runtime& runtime, bench::OffscreenWindow& window)
        : runtime_(runtime), window_(window) {}

    void Next() {
        auto now = Clock::now();
        runtime_.Frame(std::chrono::duration<double>(now - last_).count());
        window_.SwapBuffers();
        last_ = now;
    }
    // Runs frames until `done` holds, for at most `limitSeconds` of real time (the start-up
    // scene's intro takes about three); false when it never did.
    template <typename Done>
    bool Until(Done done, double limitSeconds = 15) {
        auto end = Clock::now() + std::chrono::duration<double>(limitSeconds);
        while (!done() && Clock::now() < end)
            Next();
        return done();
    }

private:
    app::Runtime& runtime_;
    bench::OffscreenWindow& window_;
    Clock::time_point last_ = Clock::now();
};

engine::GameObject* StartButton() {
    engine::GameObject* canvas = engine::GameObject::Find("CanvasSelector");
    engine::Transform* button = canvas ? canvas->transform().Find("Start") : nullptr;
    return button ? &button->gameObject() : nullptr;
}

// Where the launches keep their shader programs, as a player's game keeps them in its cache.
std::filesystem::path KeptPrograms() {
    return std::filesystem::temp_directory_path() / "skylark-bench-startup-programs";
}

struct Launch {
    double firstFrame = 0, menuShown = 0, tapAnswered = 0;
};

// The first frame is the start-up scene's, which plays its logo (3.1 s; the argument 1 leaves it
// out, as --skip-intro does) and loads the menu; a tap on the garage's Start is answered when
// the level map shows. Reported for the first launch, which also
// loads the GL driver and compiles every shader program (registered first for that), and for the
// second, which finds the programs the first one kept and the driver already loaded: the launch's
// own work.
void WindowLaunchToMenuAnsweringTap(benchmark::State& state) {
    std::filesystem::remove_all(KeptPrograms());
    engine::KeepShaderProgramsIn(KeptPrograms());
    std::vector<Launch> launches;
    for (auto _ : state) {
        Launch times;
        auto launch = Clock::now();
        app::RuntimeOptions options = Options(false, "");
        options.skipIntro = state.range(0) == 1;
        app::Runtime runtime(options);
        bench::OffscreenWindow window(runtime);
        if (!window.ready()) {
            state.SkipWithError(window.error().c_str());
            return;
        }
        runtime.Start();
        LiveFrames frames(runtime, window);
        frames.Next();
        times.firstFrame = MillisecondsSince(launch);
        // As many frames as the logo's 3.1 s of real time take, however quick they are.
        if (!frames.Until([] { return StartButton() != nullptr; }, 100000)) {
            state.SkipWithError("the start-up scene never showed the menu");
            return;
        }
        times.menuShown = MillisecondsSince(launch);
        engine::Vector2 centre = engine::RectTransform::ScreenRectOf(*StartButton()).center();
        runtime.input().TouchDown(0, centre.x, centre.y);
        frames.Next();
        runtime.input().TouchUp(0, centre.x, centre.y);
        if (!frames.Until([] { return engine::GameObject::Find("LevelMap") != nullptr; })) {
            state.SkipWithError("the menu never answered the tap");
            return;
        }
        times.tapAnswered = MillisecondsSince(launch);
        launches.push_back(times);
    }
    auto report = [&state](const std::string& prefix, const Launch& times) {
        state.counters[prefix + "first_frame_ms"] = times.firstFrame;
        state.counters[prefix + "menu_shown_ms"] = times.menuShown;
        state.counters[prefix + "tap_answered_ms"] = times.tapAnswered;
    };
    report("", launches.at(0));
    report("kept_", launches.at(1));
}
BENCHMARK(WindowLaunchToMenuAnsweringTap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void HeadlessToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        app::Runtime runtime(Options(true));
        runtime.Start();
        runtime.Frame(1.0 / 60.0);
    }
}
BENCHMARK(HeadlessToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// With the programs the launches above kept.
void WindowToFirstFrame(benchmark::State& state) {
    engine::KeepShaderProgramsIn(KeptPrograms());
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

// The first level in a window, loaded from the menu as a tap on its button loads it: the main
// thread's CPU time to build the level, to draw its first frame (the driver sets up each kind of
// draw it first meets), and each of the next 120 frames beside the level's usual frame (the
// median of those); the largest excess is a hitch a player would see. Then the level is loaded
// again and its first frame timed once more: what the driver no longer sets up the second time
// is the driver's. The software renderer's drawing threads are not counted: a busy host slows
// them alike.
void WindowLevelFirstFrames(benchmark::State& state) {
    engine::KeepShaderProgramsIn(KeptPrograms());
    constexpr int kFrames = 120;
    double load = 0, firstDraw = 0, usual = 0, worstExcess = 0, againFirstDraw = 0;
    int worstFrame = 0;
    for (auto _ : state) {
        app::Runtime runtime(Options(false));
        bench::OffscreenWindow window(runtime);
        if (!window.ready()) {
            state.SkipWithError(window.error().c_str());
            return;
        }
        runtime.Start();
        LiveFrames frames(runtime, window);
        for (int i = 0; i < 30; ++i)
            frames.Next();
        double before = ThreadCpuMilliseconds();
        runtime.engine().scenes().LoadNow("Level1");
        load = ThreadCpuMilliseconds() - before;
        std::vector<double> times;
        for (int i = 0; i <= kFrames; ++i) {
            before = ThreadCpuMilliseconds();
            frames.Next();
            window.Finish();
            times.push_back(ThreadCpuMilliseconds() - before);
        }
        firstDraw = times.front();
        std::vector<double> sorted(times.begin() + 1, times.end());
        std::sort(sorted.begin(), sorted.end());
        usual = sorted[sorted.size() / 2];
        worstExcess = 0;
        for (int i = 1; i <= kFrames; ++i) {
            if (times[i] - usual <= worstExcess) continue;
            worstExcess = times[i] - usual;
            worstFrame = i;
        }
        runtime.engine().scenes().LoadNow("Level1");
        before = ThreadCpuMilliseconds();
        frames.Next();
        window.Finish();
        againFirstDraw = ThreadCpuMilliseconds() - before;
    }
    state.counters["load_ms"] = load;
    state.counters["first_frame_ms"] = firstDraw;
    state.counters["again_first_frame_ms"] = againFirstDraw;
    state.counters["usual_frame_ms"] = usual;
    state.counters["worst_excess_ms"] = worstExcess;
    state.counters["worst_frame"] = worstFrame;
}
BENCHMARK(WindowLevelFirstFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
