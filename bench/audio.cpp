// What the game's sounds cost: synthesising the clips at start-up and on first play, and the
// audio system's per-frame work with many sources playing.

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/synth/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Every sound effect, as start-up makes them.
void SynthesizeSoundEffects(benchmark::State& state) {
    const std::vector<std::string>& names = engine::ClipLibrary::BuiltInNames();
    for (auto _ : state) {
        for (const std::string& name : names)
            if (name.rfind("music_", 0) != 0)
                benchmark::DoNotOptimize(engine::ClipLibrary::Synthesize(name));
    }
}
BENCHMARK(SynthesizeSoundEffects)->Unit(benchmark::kMillisecond);

void SynthesizeClip(benchmark::State& state, const char* name) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::ClipLibrary::Synthesize(name));
}
BENCHMARK_CAPTURE(SynthesizeClip, engine_hum, "engine_hum")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SynthesizeClip, music_menu, "music_menu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SynthesizeClip, music_gameplay, "music_gameplay")->Unit(benchmark::kMillisecond);

// A frame of the silent backend with `range(0)` looping sources, each changing its pitch every
// frame as the engine sound does.
void FrameWithPlayingSources(benchmark::State& state) {
    engine::Engine engine;
    engine::RegisterAudioTypes(engine.types());
    auto audio = engine::AudioSystem::MakeNull();
    engine.AddModule(*audio);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i) {
        auto* source = engine.world().CreateObject("Engine")->AddComponent<engine::AudioSource>();
        source->SetClip("engine_hum");
        source->SetLoop(true);
        source->Play();
        sources.push_back(source);
    }
    float pitch = 1;
    for (auto _ : state) {
        pitch = pitch > 1.5f ? 1.0f : pitch + 0.01f;
        for (auto* source : sources)
            source->SetPitch(pitch);
        engine.Frame(1.0 / 60);
    }
    engine.world().UnloadObjectsOf(engine.world().activeScene());
    engine.RemoveModule(*audio);
}
BENCHMARK(FrameWithPlayingSources)->Arg(1)->Arg(16)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
