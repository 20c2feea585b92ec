#pragma once
// The backend of headless runs and of machines without a sound device: no sound, but the same
// voices a device would have. A voice advances by the real seconds handed to Update times its
// pitch (so game-time scaling and pausing the game do not hold it back, exactly as on a device);
// a paused voice holds its position; a voice that does not loop stops once it has played its
// clip's length.

#include "engine/audio/backend/AudioBackend.h"

#include <map>

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    std::string description() const override { return "no sound device (silent)"; }
    bool audible() const override { return false; }

    std::shared_ptr<const AudioClip> Load(const AudioClip& whole) override;
    bool Start(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
               double offsetSeconds) override;
    void Apply(VoiceId id, const VoiceSettings& settings) override;
    void Pause(VoiceId id) override;
    void Resume(VoiceId id) override;
    void Stop(VoiceId id) override;

    VoiceState State(VoiceId id) const override;
    double Offset(VoiceId id) const override;
    int voiceCount() const override { return static_cast<int>(voices_.size()); }
    // The settings a voice plays with (defaults for a stopped one), for tests and the inspector.
    VoiceSettings Settings(VoiceId id) const;

    void SetListenerGain(float gain) override { listenerGain_ = gain; }
    float listenerGain() const override { return listenerGain_; }

    void Update(double realSeconds) override;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0;  // seconds into the clip
        bool paused = false;
    };

    std::map<VoiceId, Voice> voices_;
    float listenerGain_ = 1;
};

}  // namespace engine
