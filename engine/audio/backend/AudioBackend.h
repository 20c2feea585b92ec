#pragma once
// What plays the sound: a set of voices, each one clip playing, paused or over, and a listener
// gain over all of them. The audio system chooses the voice ids (never 0, never reused) and asks
// the backend to start, change and stop them.
//
// Two backends: NullAudioBackend (no device; times playback on the engine's real-time clock)
// and OpenAlBackend (a sound device through OpenAL Soft).

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

using VoiceId = uint64_t;

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceSettings {
    float gain = 1;   // 0..1
    float pitch = 1;  // playback speed: 2 plays twice as fast, an octave up
    bool loop = false;

    bool operator==(const VoiceSettings&) const = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // What plays, in words, for the log.
    virtual std::string description() const = 0;
    // True when a device turns the voices into sound.
    virtual bool audible() const = 0;

    // Takes a built-in clip, whole, before its first play and returns the clip to play it by
    // from then on: its length alone. A device copies the samples into its own memory, so the
    // game needs no copy of its own; a backend with no device has no use for them.
    virtual std::shared_ptr<const AudioClip> Load(const AudioClip& whole) = 0;

    // Starts `clip` `offsetSeconds` in (wrapped into the clip when it loops). False when no
    // voice is free; the id then reads as stopped.
    virtual bool Start(VoiceId id, std::shared_ptr<const AudioClip> clip,
                       const VoiceSettings& settings, double offsetSeconds) = 0;
    virtual void Apply(VoiceId id, const VoiceSettings& settings) = 0;
    // A paused voice holds its position until it is resumed.
    virtual void Pause(VoiceId id) = 0;
    virtual void Resume(VoiceId id) = 0;
    // Ends the voice at once; from then on its id reads as stopped.
    virtual void Stop(VoiceId id) = 0;

    // Stopped for a voice that ended or that this backend never had.
    virtual VoiceState State(VoiceId id) const = 0;
    // Seconds into the clip (0 once stopped).
    virtual double Offset(VoiceId id) const = 0;
    // Voices playing or paused.
    virtual int voiceCount() const = 0;

    // Scales every voice: the game's global volume.
    virtual void SetListenerGain(float gain) = 0;
    virtual float listenerGain() const = 0;

    // Once a frame, with the real seconds since the last call: voices whose clip has played to
    // its end (and does not loop) stop and are let go.
    virtual void Update(double realSeconds) = 0;
};

}  // namespace engine
