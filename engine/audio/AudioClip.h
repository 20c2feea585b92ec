#pragma once
// A sound held in memory: mono samples at a sample rate, found by name. Clips are made once
// (the game's own are synthesised, see ClipLibrary) and shared read-only by every source that
// plays them.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // `samples` are -1..1; `loopable` says the clip was made to repeat without a seam.
    AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loopable = false);
    // From signed 16-bit samples, full scale ±32767.
    static AudioClip FromPcm16(std::string name, int sampleRate, const std::vector<int16_t>& pcm,
                               bool loopable = false);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleCount() const { return static_cast<int>(samples_.size()); }
    // Seconds the clip lasts at pitch 1.
    double length() const;
    bool loopable() const { return loopable_; }

    // Rounded and clamped to 16 bits, as a device takes them.
    std::vector<int16_t> ToPcm16() const;

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
    bool loopable_;
};

}  // namespace engine
