// Heap allocations per frame in the steady game, beside the frame times: the first level at rest
// on its start menu, the same level flown by the demo pilot, and the menu. The program's own
// malloc counts every allocation of every thread (operator new goes through it) while a
// measurement runs.

#include "app/BuildPaths.h"
#include "app/Runtime.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void Count() {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" {
void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
    Count();
    return __libc_realloc(block, size);
}
void* memalign(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** block, size_t alignment, size_t size) {
    Count();
    *block = __libc_memalign(alignment, size);
    return *block ? 0 : ENOMEM;
}
void free(void* block) {
    __libc_free(block);
}
}

namespace {

constexpr double kFrame = 1.0 / 60.0;

double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

app::RuntimeOptions Options(const std::string& scene, bool demo) {
    app::RuntimeOptions options;
    options.headless = true;
    options.contentDir = app::build::ContentDir();
    options.prefsFile =
        (std::filesystem::temp_directory_path() / "skylark-bench-allocations.db").string();
    options.scene = scene;
    options.demo = demo;
    options.terminalLog = false;
    return options;
}

// Runs `settle` frames, then counts the allocations and times each of `frames` frames.
void CountFrames(benchmark::State& state, const std::string& scene, bool demo, int settle,
                 int frames) {
    std::filesystem::remove(Options(scene, demo).prefsFile);
    app::Runtime runtime(Options(scene, demo));
    runtime.Start();
    for (int i = 0; i < settle; ++i)
        runtime.Frame(kFrame);
    long counted = 0;
    double cpu = 0;
    int withAllocation = 0;
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i) {
            long before = allocations.load();
            double started = ThreadCpuMicroseconds();
            counting = true;
            runtime.Frame(kFrame);
            counting = false;
            cpu += ThreadCpuMicroseconds() - started;
            long made = allocations.load() - before;
            counted += made;
            withAllocation += made > 0;
        }
    }
    double measured = static_cast<double>(frames) * static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(counted) / measured;
    state.counters["frames_allocating"] = withAllocation;
    state.counters["frames"] = measured;
    state.counters["mean_us"] = cpu / measured;
}

// The level waits on its start menu for Play.
void Level1AtRest(benchmark::State& state) {
    CountFrames(state, "Level1", false, 120, 1200);
}
BENCHMARK(Level1AtRest)->Unit(benchmark::kMillisecond)->Iterations(1);

// From two seconds after the start (the pilot has pressed Play) to the end of the route.
void Level1InFlight(benchmark::State& state) {
    CountFrames(state, "Level1", true, 120, 3600);
}
BENCHMARK(Level1InFlight)->Unit(benchmark::kMillisecond)->Iterations(1);

void MenuAtRest(benchmark::State& state) {
    CountFrames(state, "Menu", false, 120, 1200);
}
BENCHMARK(MenuAtRest)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
