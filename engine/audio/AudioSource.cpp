/*
 * Turns a scene object's clip, volume, pitch and loop settings into backend voices: one main voice
 * and a list of one-shots. Play and PlayOneShot get a voice from the current AudioSystem and
 * register the source with Track; from then on the system's poll calls SyncWithVoices, which drops
 * ended voices and pushes changed settings, for as long as the source has voices. A voice id of 0
 * means no voice, and the stored state then answers for the main clip. A source can exist without
 * an audio system, so backend calls are made only after a null check.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/synth/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {

constexpr float kMaxPitch = 3;

// A missing clip is a content error worth one line, not one per frame.
class MissingClips : public ProcessState {
public:
    // The insert succeeds only for a name not yet in the set, so a second source with the same bad
    // name adds no line until Reset clears the set.
    bool FirstTime(const std::string& name) { return reported_.insert(name).second; }
    void Reset() override { reported_.clear(); }
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "missing audio clips"; }

private:
    std::set<std::string> reported_;
};
MissingClips missingClips;

float ClampVolume(float volume) {
    // NaN fails the comparison and so becomes 0, as a negative value does; 1.4 becomes 1.
    return volume > 0 ? std::min(volume, 1.0f) : 0.0f;
}
float ClampPitch(float pitch) {
    return pitch > 0 ? std::min(pitch, kMaxPitch) : 0.0f;
}

AudioBackend* Backend() {
    AudioSystem* audio = AudioSystem::Current();
    return audio ? &audio->backend() : nullptr;
}

}  // namespace

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("loop", &AudioSource::loop_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .EnumField("group", &AudioSource::group_, {{"Effects", "Music"}})
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop)
        .Method("PlayOneShot",
                static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::PlayOneShot));
}

AudioSource::~AudioSource() {
    if (AudioBackend* backend = Backend()) {
        if (voice_) backend->Stop(voice_);
        for (const OneShot& shot : oneShots_)
            backend->Stop(shot.voice);
    }
}

void AudioSource::Awake() {
    // Scene loading writes the fields directly, past the setters, so their ranges are enforced
    // here.
    volume_ = ClampVolume(volume_);
    pitch_ = ClampPitch(pitch_);
    // The clip is made now, while the scene loads, rather than in the middle of play (the
    // gameplay music takes a few frames' worth of time to synthesise).
    if (!ClipExists(clip_)) return;
    // Going through the system also hands a built-in clip to an audible device, so the first Play
    // finds it loaded.
    if (AudioSystem* audio = AudioSystem::Current())
        audio->Clip(clip_);
    else
        ClipLibrary::Get(clip_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::SetVolume(float volume) {
    volume_ = ClampVolume(volume);
    ApplySettings();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = ClampPitch(pitch);
    ApplySettings();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    ApplySettings();
}

void AudioSource::Play() {
    if (RefuseWhileDisabled("play")) return;
    // The old voice ends before the clip is checked, so a Play whose clip name is empty or unknown
    // still silences what was playing.
    StopMain();
    if (!ClipExists(clip_)) return;
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) {
        state_ = VoiceState::Playing;  // kept, though nothing advances
        return;
    }
    voice_ = audio->Play(audio->Clip(clip_), MainSettings());
    // Recording what the new voice was given keeps the next SyncWithVoices from applying the same
    // settings again.
    applied_ = MainSettings();
    // The backend had no voice free. StopMain has already left the state at Stopped, so the source
    // simply reads as not playing.
    if (!voice_) return;
    state_ = VoiceState::Playing;
    audio->Track(*this);
}

void AudioSource::Pause() {
    if (AudioBackend* backend = Backend()) {
        if (voice_) backend->Pause(voice_);
        for (const OneShot& shot : oneShots_)
            backend->Pause(shot.voice);
    }
    // Only a playing source becomes paused; otherwise a later UnPause would mark a stopped one as
    // playing.
    if (state_ == VoiceState::Playing) state_ = VoiceState::Paused;
}

void AudioSource::UnPause() {
    if (AudioBackend* backend = Backend()) {
        if (voice_) backend->Resume(voice_);
        for (const OneShot& shot : oneShots_)
            backend->Resume(shot.voice);
    }
    if (state_ == VoiceState::Paused) state_ = VoiceState::Playing;
}

void AudioSource::Stop() {
    StopMain();
    if (AudioBackend* backend = Backend())
        for (const OneShot& shot : oneShots_)
            backend->Stop(shot.voice);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
    if (clip.empty() || RefuseWhileDisabled("play a one-shot") || !ClipExists(clip)) return;
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    // Only the lower end is limited here; a scale above 1 may lift a quiet source, and
    // OneShotSettings caps the product.
    float scale = std::max(volumeScale, 0.0f);
    VoiceId voice = audio->Play(audio->Clip(clip), OneShotSettings(scale));
    if (!voice) return;
    // The scale is kept with the voice so that ApplySettings can work out this shot's volume again
    // when the source's volume changes.
    oneShots_.push_back({voice, scale});
    audio->Track(*this);
}

bool AudioSource::isPlaying() const {
    return MainState() == VoiceState::Playing;
}

bool AudioSource::isPaused() const {
    return MainState() == VoiceState::Paused;
}

float AudioSource::time() const {
    AudioBackend* backend = Backend();
    return backend && voice_ ? static_cast<float>(backend->Offset(voice_)) : 0.0f;
}

int AudioSource::oneShotCount() const {
    AudioBackend* backend = Backend();
    if (!backend) return 0;
    return static_cast<int>(std::count_if(
        oneShots_.begin(), oneShots_.end(),
        [&](const OneShot& s) { return backend->State(s.voice) != VoiceState::Stopped; }));
}

void AudioSource::SyncWithVoices() {
    AudioBackend* backend = Backend();
    if (!backend) return;
    if (voice_ && backend->State(voice_) == VoiceState::Stopped) {
        // The id and the state are cleared together, because MainState falls back to the stored
        // state once there is no voice.
        voice_ = 0;
        state_ = VoiceState::Stopped;
    }
    std::erase_if(oneShots_, [&](const OneShot& shot) {
        return backend->State(shot.voice) == VoiceState::Stopped;
    });
    // SetGroup, the reflected fields and the group volumes change without calling ApplySettings,
    // so the settings are worked out afresh and compared. With volume 0.8 and a group at 0.5 the
    // voice was given 0.4; moving the group to 0.25 gives 0.2, which differs and is applied.
    if (!(applied_ == MainSettings())) ApplySettings();
}

VoiceState AudioSource::MainState() const {
    AudioBackend* backend = Backend();
    // While a voice exists the backend's answer wins, since a clip can run out without any call on
    // this source.
    if (backend && voice_) return backend->State(voice_);
    return state_;
}

VoiceSettings AudioSource::MainSettings() const {
    return {ClampVolume(volume_) * AudioListener::groupVolume(group_), ClampPitch(pitch_), loop_};
}

VoiceSettings AudioSource::OneShotSettings(float volumeScale) const {
    // The scaled volume is clamped before the group volume applies, so a loud shot cannot exceed
    // its group: 0.8 at scale 2 is 1.6, clamped to 1, and a group at 0.5 makes it 0.5. One-shots
    // never loop, even when the source does.
    return {ClampVolume(volume_ * volumeScale) * AudioListener::groupVolume(group_),
            ClampPitch(pitch_), false};
}

void AudioSource::ApplySettings() {
    applied_ = MainSettings();
    AudioBackend* backend = Backend();
    if (!backend) return;
    if (voice_) backend->Apply(voice_, applied_);
    for (const OneShot& shot : oneShots_)
        backend->Apply(shot.voice, OneShotSettings(shot.volumeScale));
}

void AudioSource::StopMain() {
    // Leaves the one-shots alone, which lets Play restart the main clip under them.
    if (AudioBackend* backend = Backend(); backend && voice_) backend->Stop(voice_);
    voice_ = 0;
    state_ = VoiceState::Stopped;
}

bool AudioSource::RefuseWhileDisabled(const char* what) const {
    if (isActiveAndEnabled()) return false;
    Log::Info("AudioSource on \"" + gameObject().name() + "\": cannot " + what +
              " while disabled.");
    return true;
}

bool AudioSource::ClipExists(const std::string& name) const {
    if (name.empty()) return false;
    if (ClipLibrary::Has(name)) return true;
    if (missingClips.FirstTime(name))
        Log::Error("AudioSource on \"" + gameObject().name() +
                   "\": there is no audio clip named \"" + name + "\".");
    return false;
}

namespace {
const ComponentType<AudioSource> registration(AudioTypes(), "AudioSource");
}  // namespace

}  // namespace engine
