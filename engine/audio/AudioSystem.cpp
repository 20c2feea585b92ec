/*
 * Stands between audio sources and one backend: it finds clips, hands out voices and keeps both
 * sides in step. PollInput advances the backend by real time and then syncs the tracked sources,
 * letting go of those without voices. Built-in clips are loaded into an audible backend once and
 * cached by name. Constructing a system makes it current, and destroying the current one brings
 * back its predecessor.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/backend/NullAudioBackend.h"
#include "engine/audio/backend/OpenAlBackend.h"
#include "engine/audio/synth/ClipLibrary.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {

AudioSystem* current = nullptr;
// Ids are never reused, not even by the next audio system, so a source's stale voice id can
// never name someone else's sound.
VoiceId nextVoice = 1;

double EngineRealtime() {
    return Engine::HasCurrent() ? Engine::Current().clock().realtimeSinceStartup() : 0.0;
}

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()),
      lastRealtime_(EngineRealtime()),
      previous_(current) {
    current = this;
    ApplyListenerVolume();
}

AudioSystem::~AudioSystem() {
    if (current == this) current = previous_;
}

std::unique_ptr<AudioSystem> AudioSystem::MakeNull() {
    return std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
}

std::unique_ptr<AudioSystem> AudioSystem::MakeOpenAl(const std::string& deviceName) {
    std::string failure;
    if (auto device = OpenAlBackend::OpenDevice(deviceName, &failure)) {
        Log::Info("Audio: playing through \"" + device->description() + "\".");
        auto audio = std::make_unique<AudioSystem>(std::move(device));
        audio->LoadSoundEffects();
        return audio;
    }
    Log::Info("Audio: " + failure + "; the game runs silent.");
    return MakeNull();
}

AudioSystem* AudioSystem::Current() {
    return current;
}

void AudioSystem::PollInput() {
    ApplyListenerVolume();
    // The backend moves first, so a voice that ends in this step already reads as stopped when its
    // source syncs below.
    backend_->Update(RealSecondsSinceLastPoll());
    std::erase_if(tracked_, [](const Ref<AudioSource>& source) {
        if (!source) return true;
        source->SyncWithVoices();
        return !source->hasVoices();
    });
}

std::shared_ptr<const AudioClip> AudioSystem::Clip(std::string_view name) {
    if (!audible() || ClipLibrary::IsAdded(name)) return ClipLibrary::GetLengthOnly(name);
    if (auto found = loaded_.find(name); found != loaded_.end()) return found->second;
    std::shared_ptr<const AudioClip> whole = ClipLibrary::GetUnkept(name);
    if (!whole) return nullptr;
    // What Load returns is cached, not the whole clip, so the full samples are not held here.
    return loaded_.emplace(name, backend_->Load(*whole)).first->second;
}

void AudioSystem::LoadSoundEffects() {
    for (const std::string& name : ClipLibrary::SoundEffectNames())
        Clip(name);
}

VoiceId AudioSystem::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                          double offsetSeconds) {
    // Counting starts at 1, which leaves 0 free to mean failure; a refused start still uses up its
    // id.
    VoiceId id = nextVoice++;
    return backend_->Start(id, std::move(clip), settings, offsetSeconds) ? id : 0;
}

void AudioSystem::Track(AudioSource& source) {
    // A source playing several one-shots calls this for each; a second entry would sync it twice a
    // frame.
    if (std::find(tracked_.begin(), tracked_.end(), &source) == tracked_.end())
        tracked_.emplace_back(&source);
}

void AudioSystem::ApplyListenerVolume() {
    if (backend_->listenerGain() != AudioListener::volume())
        backend_->SetListenerGain(AudioListener::volume());
}

double AudioSystem::RealSecondsSinceLastPoll() {
    double now = EngineRealtime();
    // The clock reads 0 without an engine and may start over with a new one. Going from 5.0 to 0
    // counts as 0 seconds passed, not -5, and timing carries on from the new reading.
    double passed = std::max(0.0, now - lastRealtime_);
    lastRealtime_ = now;
    return passed;
}

}  // namespace engine
