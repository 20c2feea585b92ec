// The frame's dispatch of per-frame hooks and the event channels' raise.

#include "game/core/EventChannel.h"

#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The handler's work is one increment, so the benchmark measures the raise and not what it calls.
struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
};

class Bell;
// The channel is static and outlives each run, so a run has to take out every handler it put in.
struct Bell {
    static inline EventChannel<Bell> OnRing{"Bell.OnRing"};
    static void Ring() { OnRing.Raise(); }
};

void ChannelRaise(benchmark::State& state) {
    engine::Engine engine;
    // Sized once and never grown, because the channel's handlers hold the addresses of its
    // elements.
    std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
    for (auto& counter : counters)
        Bell::OnRing.Subscribe({&counter, &Counter::Hit});
    for (auto _ : state)
        Bell::Ring();
    // Rate and invert together give time divided by count: 1,000 iterations with 100 handlers are
    // 100,000 calls, and 200 us for them shows as 2 ns each.
    state.counters["ns_per_handler"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    // Without this the next run would raise into counters that are already destroyed.
    for (auto& counter : counters)
        Bell::OnRing.Unsubscribe({&counter, &Counter::Hit});
}
BENCHMARK(ChannelRaise)->Arg(1)->Arg(10)->Arg(100);

class Spinner : public engine::Behaviour {
public:
    void Update() override { angle += 1.5f; }
    float angle = 0;
};

// Overrides no hook, so set against Spinner it shows what the per-frame Update adds.
class Still : public engine::Behaviour {
public:
    float angle = 0;
};

template <class T>
void FrameOf(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < state.range(0); ++i)
        engine.world().CreateObject("Object")->AddComponent<T>();
    // Kept outside the timed loop, so that the one-off start is not averaged into the frames.
    engine.Frame(1.0 / 60.0);  // Start everything
    for (auto _ : state)
        engine.Frame(1.0 / 60.0);
}
BENCHMARK(FrameOf<Spinner>)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOf<Still>)->Arg(10000)->Unit(benchmark::kMicrosecond);
// The empty frame: what the frame costs with no component at all.
BENCHMARK(FrameOf<Still>)->Arg(0)->Unit(benchmark::kMicrosecond);

// The floor: the same objects' update called directly in a plain loop.
void PlainLoop(benchmark::State& state) {
    engine::Engine engine;
    // Held by base pointer, so the floor still makes its calls through the virtual Update.
    std::vector<engine::Behaviour*> objects;
    for (int i = 0; i < state.range(0); ++i)
        objects.push_back(engine.world().CreateObject("Object")->AddComponent<Spinner>());
    for (auto _ : state) {
        for (engine::Behaviour* object : objects)
            object->Update();
        // Makes the compiler treat the written angles as read, so it cannot drop or merge the
        // updates.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
