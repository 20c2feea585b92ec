#pragma once
// A sound held in memory: mono samples at a sample rate, found by name. Clips are made once
// (the game's own are synthesised, see ClipLibrary) and shared read-only by every source that
// plays them. They are kept as the signed 16-bit samples a device takes, which halves the music's
// memory against floats and lets a device take them as they are. A run with no sound device
// keeps a clip's length alone (see ClipLibrary::GetLengthOnly): it times voices and plays nothing.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // `samples` are -1..1, rounded and clamped to 16 bits; `loopable` says the clip was made to
    // repeat without a seam.
    AudioClip(std::string name, int sampleRate, const std::vector<float>& samples,
              bool loopable = false);
    // From signed 16-bit samples, full scale ±32767.
    static AudioClip FromPcm16(std::string name, int sampleRate, std::vector<int16_t> pcm,
                               bool loopable = false);
    // The name, rate and length of a clip of `sampleCount` samples, without the samples.
    static AudioClip LengthOnly(std::string name, int sampleRate, int sampleCount,
                                bool loopable = false);
    // This clip's name, rate and length, without the samples.
    AudioClip WithoutSamples() const {
        return LengthOnly(name_, sampleRate_, sampleCount_, loopable_);
    }

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    // A -1..1 copy of the samples, for looking at the sound (empty for a length-only clip).
    std::vector<float> samples() const;
    int sampleCount() const { return sampleCount_; }
    // False for a length-only clip, which a device cannot play.
    bool holdsSamples() const { return static_cast<int>(pcm_.size()) == sampleCount_; }
    // Seconds the clip lasts at pitch 1.
    double length() const;
    bool loopable() const { return loopable_; }

    const std::vector<int16_t>& pcm16() const { return pcm_; }

private:
    AudioClip(std::string name, int sampleRate, bool loopable);

    std::string name_;
    int sampleRate_;
    std::vector<int16_t> pcm_;
    int sampleCount_ = 0;
    bool loopable_;
};

}  // namespace engine
