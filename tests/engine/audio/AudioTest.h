#pragma once
// A fresh engine with a silent audio system (voices timed on the engine's real-time clock), and
// helpers that make sources and clips of known length and pitch.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/backend/NullAudioBackend.h"
#include "engine/audio/synth/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace audio_testing {

using namespace engine;

constexpr int kToneRate = 44100;

// A sine of `hz` at `amplitude`, `seconds` long, that starts and ends on a zero crossing when
// `seconds` holds whole cycles.
inline std::shared_ptr<AudioClip> ToneClip(const std::string& name, double seconds, float hz = 440,
                                           float amplitude = 0.5f, bool loopable = false) {
    std::vector<float> samples(static_cast<size_t>(std::lround(seconds * kToneRate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kToneRate));
    return std::make_shared<AudioClip>(name, kToneRate, std::move(samples), loopable);
}

// The engine and its audio system; the scene goes first, while the audio system stands.
class AudioTestBase : public testing_support::EngineTest {
protected:
    AudioTestBase() { RegisterAudioTypes(engine->types()); }
    ~AudioTestBase() override { engine.reset(); }

    void Install(std::unique_ptr<AudioSystem> system) {
        audio = std::move(system);
        if (audio) engine->AddModule(*audio);
    }

    AudioSource* Source(const std::string& clip, bool loop = false,
                        const std::string& name = "Speaker") {
        GameObject* object = Create(name);
        auto* source = object->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetLoop(loop);
        return source;
    }

    std::unique_ptr<AudioSystem> audio;
};

// Headless audio with a one-second clip "second" and a quarter-second one "blip".
class AudioTest : public AudioTestBase {
protected:
    AudioTest() {
        Install(AudioSystem::MakeNull());
        silent = static_cast<NullAudioBackend*>(&audio->backend());
        ClipLibrary::Add(ToneClip("second", 1.0));
        ClipLibrary::Add(ToneClip("blip", 0.25, 880));
    }

    NullAudioBackend* silent = nullptr;
};

}  // namespace audio_testing
