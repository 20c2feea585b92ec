#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loopable)
    : name_(std::move(name)),
      sampleRate_(std::max(sampleRate, 1)),
      samples_(std::move(samples)),
      loopable_(loopable) {}

AudioClip AudioClip::FromPcm16(std::string name, int sampleRate, const std::vector<int16_t>& pcm,
                               bool loopable) {
    std::vector<float> samples(pcm.size());
    std::transform(pcm.begin(), pcm.end(), samples.begin(),
                   [](int16_t value) { return static_cast<float>(value) / 32767.0f; });
    return AudioClip(std::move(name), sampleRate, std::move(samples), loopable);
}

double AudioClip::length() const {
    return static_cast<double>(samples_.size()) / sampleRate_;
}

std::vector<int16_t> AudioClip::ToPcm16() const {
    std::vector<int16_t> pcm(samples_.size());
    std::transform(samples_.begin(), samples_.end(), pcm.begin(), [](float value) {
        float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
        return static_cast<int16_t>(std::lround(scaled));
    });
    return pcm;
}

}  // namespace engine
