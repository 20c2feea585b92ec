#pragma once
// What the frame benchmarks measure, shared by them: a headless run's CPU time frame by frame,
// and a window build's CPU time over a run of frames with the frames a second and the cores
// kept busy (60 Hz within one core is 16.7 ms of CPU a frame).

#include "app/Runtime.h"
#include "bench/OffscreenWindow.h"
#include "bench/ResidentMemory.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <vector>

namespace bench {

inline double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

inline double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline double WallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// One frame of 1/60 s an iteration; reports the mean, 99th percentile and longest frame's CPU
// time and the memory at the end.
inline void MeasureHeadlessFrames(benchmark::State& state, app::Runtime& runtime) {
    std::vector<double> frames;
    frames.reserve(state.max_iterations);
    for (auto _ : state) {
        double before = ThreadCpuMicroseconds();
        runtime.Frame(1.0 / 60.0);
        frames.push_back(ThreadCpuMicroseconds() - before);
    }
    double total = 0;
    for (double frame : frames)
        total += frame;
    std::sort(frames.begin(), frames.end());
    state.counters["mean_us"] = total / frames.size();
    state.counters["p99_us"] = frames[frames.size() * 99 / 100];
    state.counters["max_us"] = frames.back();
    state.counters["resident_MB"] = ResidentMegabytes();
    state.counters["private_MB"] = PrivateMegabytes();
}

// `count` frames of 1/60 s drawn and swapped, unpaced, each iteration; reports the CPU time of
// all the process's threads a frame, the frames a second, the cores busy and the memory.
inline void MeasureWindowFrames(benchmark::State& state, app::Runtime& runtime,
                                OffscreenWindow& window, int count) {
    double cpu = 0, wall = 0;
    int frames = 0;
    for (auto _ : state) {
        double cpuAtStart = ProcessCpuSeconds(), wallAtStart = WallSeconds();
        for (int i = 0; i < count; ++i) {
            runtime.Frame(1.0 / 60.0);
            window.SwapBuffers();
        }
        window.Finish();
        cpu += ProcessCpuSeconds() - cpuAtStart;
        wall += WallSeconds() - wallAtStart;
        frames += count;
    }
    state.counters["cpu_ms_per_frame"] = cpu * 1000 / frames;
    state.counters["frames_per_s"] = frames / wall;
    state.counters["cores_busy"] = cpu / wall;
    state.counters["resident_MB"] = ResidentMegabytes();
    state.counters["private_MB"] = PrivateMegabytes();
}

}  // namespace bench
