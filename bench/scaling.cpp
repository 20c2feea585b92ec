// How the cost of a scene grows with what it holds: scenes of 100 to 20,000 of the game's star
// pickups (each a trigger sphere, its model, shadow, burst and sound: six objects) in a grid over
// a solid floor, run headless. The CPU time to load each scene and of its frames; and, in one
// run, how much longer a frame of twice the pickups takes, from 1,000 to 20,000.

#include "app/BuildPaths.h"
#include "app/Runtime.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <time.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A scene file of `pickups` stars 12 m apart in a square over a floor, written once per size.
std::filesystem::path PickupScene(int pickups) {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("skylark-bench-pickups-" + std::to_string(pickups) + ".json");
    if (std::filesystem::exists(file)) return file;
    int side = static_cast<int>(std::ceil(std::sqrt(pickups)));
    float half = static_cast<float>(side) * 6;
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(
        {{"id", 1},
         {"name", "Floor"},
         {"position", {0, -1, 0}},
         {"components", {{{"type", "BoxCollider"}, {"size", {half * 2 + 20, 2, half * 2 + 20}}}}}});
    for (int i = 0; i < pickups; ++i) {
        float x = static_cast<float>(i % side) * 12 - half,
              z = static_cast<float>(i / side) * 12 - half;
        objects.push_back({{"id", i + 10},
                           {"prefab", "prefabs/pickups/star.json"},
                           {"name", "Star " + std::to_string(i)},
                           {"position", {x, 10, z}}});
    }
    std::ofstream(file) << nlohmann::json{{"objects", objects}}.dump();
    return file;
}

app::RuntimeOptions Options() {
    app::RuntimeOptions options;
    options.headless = true;
    options.contentDir = app::build::ContentDir();
    options.prefsFile =
        (std::filesystem::temp_directory_path() / "skylark-bench-scaling.db").string();
    options.terminalLog = false;
    return options;
}

// A runtime with the scene of `pickups` loaded; the CPU seconds the load took in `loadSeconds`.
std::unique_ptr<app::Runtime> LoadPickups(int pickups, double* loadSeconds = nullptr) {
    std::filesystem::path scene = PickupScene(pickups);
    auto runtime = std::make_unique<app::Runtime>(Options());
    double before = ThreadCpuSeconds();
    runtime->engine().scenes().LoadFileNow(scene);
    if (loadSeconds) *loadSeconds = ThreadCpuSeconds() - before;
    return runtime;
}

// For its first hundred steps after a load Bullet goes on sorting the new colliders into its
// trees a few at a time; the frames measured are those after.
void Settle(app::Runtime& runtime) {
    for (int i = 0; i < 150; ++i)
        runtime.Frame(1.0 / 60.0);
}

// The mean CPU time of `frames` frames of 1/60 s.
double FrameSeconds(app::Runtime& runtime, int frames) {
    double before = ThreadCpuSeconds();
    for (int i = 0; i < frames; ++i)
        runtime.Frame(1.0 / 60.0);
    return (ThreadCpuSeconds() - before) / frames;
}

void PickupSceneLoad(benchmark::State& state) {
    int pickups = static_cast<int>(state.range(0));
    PickupScene(pickups);
    for (auto _ : state) {
        double seconds = 0;
        auto runtime = LoadPickups(pickups, &seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["objects"] = pickups * 6 + 1;
}
// 3,334 pickups are 20,000 objects and the floor.
BENCHMARK(PickupSceneLoad)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3334)
    ->Arg(10000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void PickupSceneFrame(benchmark::State& state) {
    int pickups = static_cast<int>(state.range(0));
    auto runtime = LoadPickups(pickups);
    Settle(*runtime);
    double total = 0;
    for (auto _ : state) {
        double seconds = FrameSeconds(*runtime, 20);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["ns_per_pickup"] =
        total / static_cast<double>(state.iterations()) * 1e9 / pickups;
}
BENCHMARK(PickupSceneFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

// time(2N) / time(N) for N = 1,000, 2,500, 5,000 and 10,000, each pair measured side by side.
void PickupFrameGrowth(benchmark::State& state) {
    for (auto _ : state) {
        for (int pickups : {1000, 2500, 5000, 10000}) {
            auto smaller = LoadPickups(pickups);
            Settle(*smaller);
            double once = FrameSeconds(*smaller, 60);
            smaller.reset();
            auto larger = LoadPickups(pickups * 2);
            Settle(*larger);
            double twice = FrameSeconds(*larger, 60);
            state.counters["ratio_" + std::to_string(pickups)] = twice / once;
        }
    }
}
BENCHMARK(PickupFrameGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
