#pragma once
// Sound through OpenAL Soft. Each voice is an OpenAL source taken from a pool (so one-shots
// cost no allocation once the pool has grown); each clip is uploaded to the device once (when
// loaded, or else the first time it plays) and kept until the backend goes. Sources are not
// positioned: every voice plays centred at its own gain. Main loop only.

#include "engine/audio/backend/AudioBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class OpenAlBackend : public AudioBackend {
public:
    // More voices at once than this and a new one is refused (it stays silent).
    static constexpr int kMaxVoices = 64;

    // The named output device ("" for the system's default); null when it cannot be opened, with
    // the reason in `failure`.
    static std::unique_ptr<OpenAlBackend> OpenDevice(const std::string& deviceName,
                                                     std::string* failure = nullptr);
    // A device that mixes only when Render asks it to, mono at `sampleRate`: lets tests hear
    // exactly what a device would play. Null without the loopback extension (ALC_SOFT_loopback).
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate,
                                                       std::string* failure = nullptr);
    ~OpenAlBackend() override;

    std::string description() const override;
    bool audible() const override { return true; }

    std::shared_ptr<const AudioClip> Load(const AudioClip& whole) override;
    bool Start(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
               double offsetSeconds) override;
    void Apply(VoiceId id, const VoiceSettings& settings) override;
    void Pause(VoiceId id) override;
    void Resume(VoiceId id) override;
    void Stop(VoiceId id) override;

    VoiceState State(VoiceId id) const override;
    double Offset(VoiceId id) const override;
    int voiceCount() const override;

    void SetListenerGain(float gain) override;
    float listenerGain() const override;

    void Update(double realSeconds) override;

    // Loopback devices only: mixes and returns the next `frames` samples (empty otherwise).
    std::vector<float> Render(int frames);
    // Clips uploaded so far, loaded or played.
    int bufferCount() const;

private:
    struct Device;  // the OpenAL objects, kept out of this header

    explicit OpenAlBackend(std::unique_ptr<Device> device);
    std::unique_ptr<Device> device_;
};

}  // namespace engine
