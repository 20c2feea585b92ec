#pragma once
// The audio module: owns the backend that plays the sound, hands out voices to audio sources
// and, at the input step of every frame, brings playback up to date: voices advance by the real
// time that has passed (audio ignores the time scale, so a paused game's music can still fade),
// finished clips stop, and settings changed on a source reach its voices. One at a time; it
// becomes the current one when made.
//
//     // headless runs: silent, timed on the engine's clock
//     std::unique_ptr<engine::AudioSystem> audio = engine::AudioSystem::MakeNull();
//     // windowed runs: the default sound device, or silent (one info line) without one
//     std::unique_ptr<engine::AudioSystem> audio = engine::AudioSystem::MakeOpenAl();
//     engine.AddModule(*audio);
//
// Sources work without an audio system too: they keep their state, and nothing advances.

#include "engine/audio/backend/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioSource;

class AudioSystem : public EngineModule {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // No device: every voice is timed by the engine's real-time clock.
    static std::unique_ptr<AudioSystem> MakeNull();
    // The named sound device ("" for the system's default) through OpenAL, with the sound
    // effects loaded up front. Without a device it runs as MakeNull and says so in one
    // info line; either way it logs no error.
    static std::unique_ptr<AudioSystem> MakeOpenAl(const std::string& deviceName = "");

    // Null when there is none.
    static AudioSystem* Current();

    AudioBackend& backend() { return *backend_; }
    const AudioBackend& backend() const { return *backend_; }
    // True when the sound reaches a device.
    bool audible() const { return backend_->audible(); }

    // Frame step 3.
    void PollInput() override;

    // --- For audio sources ---
    // The clip by name as this system plays it. A built-in clip comes as its length alone: a
    // device was handed the samples the first time (see AudioBackend::Load), and a silent run
    // needs none. A clip the game added comes whole. Null for an unknown name.
    std::shared_ptr<const AudioClip> Clip(std::string_view name);
    // Loads every sound effect now (not the music), so that no effect costs its first player a
    // frame.
    void LoadSoundEffects();
    // Starts a voice, or returns 0 when the backend has none free.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                 double offsetSeconds = 0);
    // The source is brought up to date every frame while it has voices.
    void Track(AudioSource& source);
    // Hands the listener's volume to the backend.
    void ApplyListenerVolume();

private:
    double RealSecondsSinceLastPoll();

    std::unique_ptr<AudioBackend> backend_;
    // Built-in clips handed to the device, by name: their samples are the device's alone.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> loaded_;
    std::vector<Ref<AudioSource>> tracked_;
    double lastRealtime_ = 0;
    AudioSystem* previous_ = nullptr;
};

}  // namespace engine
