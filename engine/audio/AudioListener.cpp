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

    void Reset() override { value = 1; }
    // The player may leave the game muted; that is a choice, not something left behind.
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "listener volume"; }
};
ListenerVolume listenerVolume;

}  // namespace

float AudioListener::volume() {
    return listenerVolume.value;
}

void AudioListener::SetVolume(float volume) {
    listenerVolume.value = volume > 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN mutes
    if (AudioSystem* audio = AudioSystem::Current()) audio->ApplyListenerVolume();
}

namespace {
const ComponentType<AudioListener> registration(AudioTypes(), "AudioListener");
}  // namespace

}  // namespace engine
