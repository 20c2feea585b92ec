/*
 * Keeps the global volume and the group volumes as process-wide state behind static functions. A
 * new global volume is pushed to the current audio system straight away, while a group volume is
 * only stored: sources multiply it into their own settings when they next sync.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/ProcessState.h"

#include <algorithm>

namespace engine {

namespace {

class ListenerVolume : public ProcessState {
public:
    float value = 1;
    float groups[2] = {1, 1};

    void Reset() override { value = groups[0] = groups[1] = 1; }
    // The player may leave the game muted; that is a choice, not something left behind.
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "listener volume"; }
};
ListenerVolume listenerVolume;

float Clamped(float volume) {
    return volume > 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN mutes
}

}  // namespace

float AudioListener::groupVolume(AudioGroup group) {
    return listenerVolume.groups[static_cast<int>(group)];
}

void AudioListener::SetGroupVolume(AudioGroup group, float volume) {
    listenerVolume.groups[static_cast<int>(group)] = Clamped(volume);
}

float AudioListener::volume() {
    return listenerVolume.value;
}

void AudioListener::SetVolume(float volume) {
    listenerVolume.value = Clamped(volume);
    // Without a system the value is just stored; the AudioSystem constructor and every PollInput
    // hand it to the backend later.
    if (AudioSystem* audio = AudioSystem::Current()) audio->ApplyListenerVolume();
}

namespace {
const ComponentType<AudioListener> registration(AudioTypes(), "AudioListener");
}  // namespace

}  // namespace engine
