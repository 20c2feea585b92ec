// The player's data store: what a save of a level's end costs.

#include "engine/store/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path BenchFolder() {
    return std::filesystem::temp_directory_path() /
           ("skylark-bench-store-" + std::to_string(::getpid()));
}

// Ten keys changed, then one save: about what the end popup and the garage write.
void SaveOfTenChangedKeys(benchmark::State& state) {
    std::filesystem::path folder = BenchFolder();
    std::filesystem::remove_all(folder);
    {
        engine::PrefsStore store(folder / "prefs.db");
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ++round;
            for (int key = 0; key < 10; ++key)
                store.SetInt("CAR_ARRAY" + std::to_string(key), round + key);
            state.ResumeTiming();
            if (!store.Save()) state.SkipWithError("save failed");
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(SaveOfTenChangedKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading a value back from the cache, as every level start does a handful of times.
void GetIntFromCache(benchmark::State& state) {
    engine::PrefsStore store;
    for (int key = 0; key < 20; ++key)
        store.SetInt("KEY" + std::to_string(key), key);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt("KEY7"));
}
BENCHMARK(GetIntFromCache);

}  // namespace

BENCHMARK_MAIN();
