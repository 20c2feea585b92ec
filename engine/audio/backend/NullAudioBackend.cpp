/*
 * Keeps silent voices in a map and moves their positions by arithmetic alone. Start puts a voice
 * in the map, and Stop or the Update that reaches its end takes it out, so a missing id is what
 * State reports as Stopped. Calls for an id not in the map do nothing or return defaults.
 */
#include "engine/audio/backend/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Brings a position into 0 up to length: with length 2, 7.5 gives 1.5 and -0.5 gives 1.5. A length
// of zero gives 0, which keeps fmod from returning NaN.
double WrapInto(double position, double length) {
    if (length <= 0) return 0;
    double wrapped = std::fmod(position, length);
    return wrapped < 0 ? wrapped + length : wrapped;
}

}  // namespace

std::shared_ptr<const AudioClip> NullAudioBackend::Load(const AudioClip& whole) {
    return std::make_shared<const AudioClip>(whole.WithoutSamples());
}

bool NullAudioBackend::Start(VoiceId id, std::shared_ptr<const AudioClip> clip,
                             const VoiceSettings& settings, double offsetSeconds) {
    if (!clip) return false;
    double offset = std::max(0.0, offsetSeconds);
    if (settings.loop) offset = WrapInto(offset, clip->length());
    // This also refuses an empty clip, even a looping one, since its offset wraps to 0 and 0 >= 0.
    if (offset >= clip->length()) return false;  // nothing left to play
    voices_[id] = Voice{std::move(clip), settings, offset, false};
    return true;
}

void NullAudioBackend::Apply(VoiceId id, const VoiceSettings& settings) {
    if (auto found = voices_.find(id); found != voices_.end()) found->second.settings = settings;
}

void NullAudioBackend::Pause(VoiceId id) {
    if (auto found = voices_.find(id); found != voices_.end()) found->second.paused = true;
}

void NullAudioBackend::Resume(VoiceId id) {
    if (auto found = voices_.find(id); found != voices_.end()) found->second.paused = false;
}

void NullAudioBackend::Stop(VoiceId id) {
    voices_.erase(id);
}

VoiceState NullAudioBackend::State(VoiceId id) const {
    auto found = voices_.find(id);
    if (found == voices_.end()) return VoiceState::Stopped;
    return found->second.paused ? VoiceState::Paused : VoiceState::Playing;
}

double NullAudioBackend::Offset(VoiceId id) const {
    auto found = voices_.find(id);
    return found == voices_.end() ? 0.0 : found->second.position;
}

VoiceSettings NullAudioBackend::Settings(VoiceId id) const {
    auto found = voices_.find(id);
    return found == voices_.end() ? VoiceSettings{} : found->second.settings;
}

void NullAudioBackend::Update(double realSeconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        // Half a second at pitch 2 moves the voice on by one second; a negative pitch holds it
        // still instead of running it backwards.
        if (!voice.paused) voice.position += realSeconds * std::max(0.0f, voice.settings.pitch);
        double length = voice.clip->length();
        if (voice.settings.loop) {
            voice.position = WrapInto(voice.position, length);
        } else if (voice.position >= length) {
            // Erasing returns the next iterator, so the loop must not advance again.
            it = voices_.erase(it);
            continue;
        }
        ++it;
    }
}

}  // namespace engine
