#pragma once
// Plays clips from a scene object: one main clip (played, paused, resumed, stopped, looped) and
// any number of one-shots on top, which come and go without touching the main clip. Sounds are
// not positioned: every source is heard at its own volume, scaled by the listener's.
//
// Playback runs in real time, like a sound device: the time scale does not slow it and a paused
// game does not hold it (pause the source for that). The audio system brings the state up to
// date at the input step of each frame, so a clip that has played its length reads as stopped
// from the next frame on. Without an audio system a source keeps its state (a played clip reads
// as playing) and nothing advances.
//
// Scene fields: clip (a clip name, see ClipLibrary), volume (0..1), pitch (0..3, 1 normal; 2
// plays twice as fast, an octave up), loop, playOnAwake (plays each time it is enabled), group
// ("Effects" or "Music": which of the player's volumes scales it).

#include "engine/audio/AudioListener.h"
#include "engine/audio/backend/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace engine {

class AudioSource : public Behaviour {
public:
    static void Reflect(TypeBuilder<AudioSource>& type);
    ~AudioSource() override;

    // --- Lifecycle ---
    // Reports a clip name that does not exist (once per name) and settles the settings.
    void Awake() override;
    // Plays the clip when playOnAwake is set.
    void OnEnable() override;
    // Stops every sound of the source.
    void OnDisable() override;

    // --- Settings; changes reach sounds that are playing at once ---
    const std::string& clip() const { return clip_; }
    // The clip the next Play starts; a clip already playing carries on.
    void SetClip(std::string name) { clip_ = std::move(name); }
    float volume() const { return volume_; }
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    AudioGroup group() const { return group_; }
    void SetGroup(AudioGroup group) { group_ = group; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // --- Playback (Play, Pause, UnPause, Stop and PlayOneShot are bindable by name) ---
    // Starts the clip from its beginning, also when it was playing or paused. Refused, with an
    // info line, while the source is disabled or its object inactive.
    void Play();
    // Holds the main clip and the one-shots where they are; nothing for a stopped source.
    void Pause();
    // Carries on from where Pause held; a source that was never started stays silent.
    void UnPause();
    // Ends the main clip and every one-shot.
    void Stop();
    // Plays `clip` once over whatever is playing, at volume × volumeScale; the main clip, its
    // state and its position are untouched.
    void PlayOneShot(const std::string& clip, float volumeScale);
    void PlayOneShot(const std::string& clip) { PlayOneShot(clip, 1.0f); }

    // The main clip is playing (not paused, not over); one-shots do not count.
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the main clip (0 when stopped).
    float time() const;
    // One-shots still sounding.
    int oneShotCount() const;

    // --- For the audio system ---
    // Notices voices that have ended and settings written straight into the fields.
    void SyncWithVoices();
    bool hasVoices() const { return voice_ != 0 || !oneShots_.empty(); }

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };

    VoiceState MainState() const;
    VoiceSettings MainSettings() const;
    VoiceSettings OneShotSettings(float volumeScale) const;
    void ApplySettings();
    void StopMain();
    bool RefuseWhileDisabled(const char* what) const;
    // False for no name, and for a name no clip has (an error line, once per name).
    bool ClipExists(const std::string& name) const;

    std::string clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    AudioGroup group_ = AudioGroup::Effects;

    VoiceState state_ = VoiceState::Stopped;  // as last asked, for when no system keeps it
    VoiceId voice_ = 0;                       // the main clip's voice
    std::vector<OneShot> oneShots_;
    VoiceSettings applied_;  // what the voices were last given
};

}  // namespace engine
