// The program as a player or a test starts it: a fresh headless process each time, timed from
// outside, so that nothing made by an earlier run is still in memory. From the start to the end
// of one frame of the menu, and the whole demo flight of the first level, with how many times
// faster than real time the demo process runs.

#include "app/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / name;
}

struct Run {
    double wallSeconds = -1;  // negative when it could not start or did not end well
    double cpuSeconds = 0;    // of all its threads, user and system
};

// Runs the game with `arguments` to its end, its output thrown away.
Run RunGame(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {app::build::GameProgram()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = Clock::now();
    pid_t child = 0;
    int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return {};
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return {wall, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// The simulated seconds a demo run lasted: it ends two seconds after the pilot's summary line,
// whose real time is the log's third column.
double DemoSeconds(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("\tDEMO: ") == std::string::npos) continue;
        std::istringstream columns(line);
        std::string frame, gameTime, realTime;
        std::getline(columns, frame, '\t');
        std::getline(columns, gameTime, '\t');
        std::getline(columns, realTime, '\t');
        return std::stod(realTime) + 2;
    }
    return 0;
}

// From nothing to the end of the menu's first frame, and out again.
void HeadlessProcessOneFrame(benchmark::State& state) {
    std::string prefs = TempFile("skylark-bench-process.db").string();
    double cpu = 0;
    for (auto _ : state) {
        std::filesystem::remove(prefs);
        Run run = RunGame({"--headless", "--scene", "Menu", "--frames", "1", "--prefs", prefs});
        if (run.wallSeconds < 0) {
            state.SkipWithError("the game did not run");
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        cpu += run.cpuSeconds;
    }
    state.counters["cpu_ms"] = cpu * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(HeadlessProcessOneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The demo flight of the first level from a fresh store (its tutorial popup included) to two
// seconds after the pilot's summary, as `skylark --headless --demo` flies it.
void HeadlessDemoProcess(benchmark::State& state) {
    std::string prefs = TempFile("skylark-bench-process-demo.db").string();
    std::filesystem::path log = TempFile("skylark-bench-process-demo.log");
    double simulated = 0, wall = 0, cpu = 0;
    for (auto _ : state) {
        std::filesystem::remove(prefs);
        Run run = RunGame({"--headless", "--demo", "--prefs", prefs, "--log", log.string()});
        if (run.wallSeconds < 0) {
            state.SkipWithError("the demo did not run");
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        simulated += DemoSeconds(log);
        wall += run.wallSeconds;
        cpu += run.cpuSeconds;
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu * 1000 / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = simulated / wall;
    // The same on the process's CPU time, which a busy host disturbs less.
    state.counters["times_real_time_cpu"] = simulated / cpu;
}
BENCHMARK(HeadlessDemoProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
