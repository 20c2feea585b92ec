// Start-up: from nothing to the first frame of the game, headless and in a window (SDL's
// offscreen driver), with the menu scene loaded; the resident memory once it runs; and, as a
// player launches the game, from nothing to the menu answering a tap.

#include "app/Runtime.h"
#include "bench/OffscreenWindow.h"
#include "bench/ResidentMemory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/backend/ProgramCache.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

app::RuntimeOptions Options(bool headless, const std::string& scene = "Menu") {
    app::RuntimeOptions options;
    options.headless = headless;
    options.contentDir = SKYLARK_CONTENT_DIR;
    options.prefsFile =
        (std::filesystem::temp_directory_path() / "skylark-bench-startup.db").string();
    options.scene = scene;  // empty: build index 0, the start-up scene
    options.terminalLog = false;
    return options;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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
    // Runs frames until `done` holds, at most `limit` of them; false when it never did.
    template <typename Done>
    bool Until(Done done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i)
            Next();
        return done();
    }

private:
    app::Runtime& runtime_;
    bench::OffscreenWindow& window_;
    Clock::time_point last_ = Clock::now();
};

engine::GameObject* FirstLevelButton() {
    engine::GameObject* canvas = engine::GameObject::Find("MenuCanvas");
    engine::Transform* button = canvas ? canvas->transform().Find("Level1") : nullptr;
    return button ? &button->gameObject() : nullptr;
}

// Where the launches keep their shader programs, as a player's game keeps them in its cache.
std::filesystem::path KeptPrograms() {
    return std::filesystem::temp_directory_path() / "skylark-bench-startup-programs";
}

struct Launch {
    double firstFrame = 0, menuShown = 0, tapAnswered = 0;
};

// The first frame is the start-up scene's, which loads the menu; a tap on the first level's button
// is answered when its white fade to the level begins. Reported for the first launch, which also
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
        app::Runtime runtime(Options(false, ""));
        bench::OffscreenWindow window(runtime);
        if (!window.ready()) {
            state.SkipWithError(window.error().c_str());
            return;
        }
        runtime.Start();
        LiveFrames frames(runtime, window);
        frames.Next();
        times.firstFrame = MillisecondsSince(launch);
        if (!frames.Until([] { return FirstLevelButton() != nullptr; })) {
            state.SkipWithError("the start-up scene never showed the menu");
            return;
        }
        times.menuShown = MillisecondsSince(launch);
        engine::Vector2 centre = engine::RectTransform::ScreenRectOf(*FirstLevelButton()).center();
        runtime.input().TouchDown(0, centre.x, centre.y);
        frames.Next();
        runtime.input().TouchUp(0, centre.x, centre.y);
        if (!frames.Until([] { return engine::GameObject::Find("Screen Fade") != nullptr; })) {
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
BENCHMARK(WindowLaunchToMenuAnsweringTap)->Unit(benchmark::kMillisecond)->Iterations(5);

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

}  // namespace

BENCHMARK_MAIN();
