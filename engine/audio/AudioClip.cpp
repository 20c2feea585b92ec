/*
 * Builds clips from float samples, 16-bit samples or a bare count, and turns them back into floats
 * and seconds. Each way of making one starts from the private constructor and then sets the sample
 * count itself; without that step the length stays 0.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A rate below 1 is raised to 1, because length() divides by it.
AudioClip::AudioClip(std::string name, int sampleRate, bool loopable)
    : name_(std::move(name)), sampleRate_(std::max(sampleRate, 1)), loopable_(loopable) {}

AudioClip::AudioClip(std::string name, int sampleRate, const std::vector<float>& samples,
                     bool loopable)
    : AudioClip(std::move(name), sampleRate, loopable) {
    pcm_.resize(samples.size());
    std::transform(samples.begin(), samples.end(), pcm_.begin(), [](float value) {
        // Clamping before scaling keeps the rounded value within 16 bits: 2.0 gives 32767, 0.5
        // gives 16384.
        float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
        return static_cast<int16_t>(std::lround(scaled));
    });
    sampleCount_ = static_cast<int>(pcm_.size());
}

AudioClip AudioClip::FromPcm16(std::string name, int sampleRate, std::vector<int16_t> pcm,
                               bool loopable) {
    AudioClip clip(std::move(name), sampleRate, loopable);
    clip.pcm_ = std::move(pcm);
    clip.sampleCount_ = static_cast<int>(clip.pcm_.size());
    return clip;
}

AudioClip AudioClip::LengthOnly(std::string name, int sampleRate, int sampleCount, bool loopable) {
    AudioClip clip(std::move(name), sampleRate, loopable);
    // With a count above 0 and no samples, holdsSamples() is false.
    clip.sampleCount_ = std::max(sampleCount, 0);
    return clip;
}

std::vector<float> AudioClip::samples() const {
    std::vector<float> samples(pcm_.size());
    std::transform(pcm_.begin(), pcm_.end(), samples.begin(),
                   [](int16_t value) { return static_cast<float>(value) / 32767.0f; });
    return samples;
}

double AudioClip::length() const {
    return static_cast<double>(sampleCount_) / sampleRate_;
}

}  // namespace engine
