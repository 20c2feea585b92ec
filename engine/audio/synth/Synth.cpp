/*
 * Synthesises tones into sample buffers and offers the mixing, levelling and fading that finish
 * them. AddTone is the centre: for each short block it works out pitch, cutoff and envelope, then
 * runs each sample through oscillator, filter, saturation and gain, in that order, and adds it to
 * what the buffer already holds. Oscillators and filters carry their state from sample to sample,
 * so each must be stepped once per sample and belongs to a single tone. Times in seconds become
 * sample positions through SampleAt, so lengths and starts round alike.
 */
#include "engine/audio/synth/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Pitch glides, vibrato, a travelling cutoff and the envelope move at this many samples a step:
// smooth to the ear, and far cheaper than a pow(), tan() and envelope per sample.
constexpr int kControlSamples = 16;

// One cycle of sine, interpolated: synthesis of a music track takes millions of them.
class SineTable {
public:
    SineTable() {
        // One entry more than the cycle has, so that At can read index + 1 from the last step.
        for (int i = 0; i <= kSize; ++i)
            table_[i] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
    }
    float At(double cycles) const {
        // Expects a phase from 0 up to but not including 1, as Wrap leaves it; there is no bounds
        // check. A quarter cycle gives position 1024 and the value 1.
        double position = cycles * kSize;
        int index = static_cast<int>(position);
        float fraction = static_cast<float>(position - index);
        return table_[index] + (table_[index + 1] - table_[index]) * fraction;
    }

private:
    static constexpr int kSize = 4096;
    std::array<float, kSize + 1> table_{};
};

const SineTable& Sine() {
    // Built on the first call and shared by all oscillators after that.
    static const SineTable table;
    return table;
}

// The correction that removes the aliasing of a jump of 2 at phase 0 (PolyBLEP).
float PolyBlep(double t, double dt) {
    // Just after the jump the correction climbs from -1 to 0 over one sample's phase step; just
    // before it, it climbs from 0 to 1. A square at phase 0 thus gives 1 - 1 = 0, the middle of
    // its jump. With dt at 0 neither branch is taken, so nothing divides by 0.
    if (t < dt) {
        double x = t / dt;
        return static_cast<float>(x + x - x * x - 1.0);
    }
    if (t > 1.0 - dt) {
        double x = (t - 1.0) / dt;
        return static_cast<float>(x * x + x + x + 1.0);
    }
    return 0.0f;
}

// For phases at most one cycle outside 0..1 (floor() is a library call on this target).
double Wrap(double cycles) {
    if (cycles >= 1.0) return cycles - 1.0;
    // A tiny negative phase plus 1 can round to exactly 1, which is outside the range the table
    // accepts, so it becomes 0.
    if (cycles < 0.0) return cycles + 1.0 >= 1.0 ? 0.0 : cycles + 1.0;
    return cycles;
}

// tanh, near enough for saturation and much cheaper.
float SoftClip(float x) {
    // The curve reaches exactly 1 at 3 (3 * 36 / 108), so it meets the limit without a step.
    if (x >= 3.0f) return 1.0f;
    if (x <= -3.0f) return -1.0f;
    float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

float CentsRatio(float cents) {
    return std::exp2(cents / 1200.0f);
}

// The same for the few cents of a vibrato, without an exp2 per sample.
float SmallCentsRatio(float cents) {
    // The straight line that touches the exp2 curve at 0: 12 cents give 1.00693 against the exact
    // 1.00696. The error grows with the cents, so wide intervals need CentsRatio.
    return 1.0f + cents * (std::numbers::ln2_v<float> / 1200.0f);
}

}  // namespace

float Noise::Next() {
    // A xorshift generator: a state of 0 would stay 0, so the state must start non-zero. The
    // result lies between -1 and 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

Oscillator::Oscillator(Wave wave, uint32_t seed, float pulseWidth)
    : wave_(wave), pulseWidth_(std::clamp(pulseWidth, 0.05f, 0.95f)), noise_(seed) {}

float Oscillator::Next(float hz) {
    // Capped at half a cycle per sample, which also keeps the phase within the one cycle that Wrap
    // can undo. A negative pitch stands still.
    double dt = std::clamp(static_cast<double>(hz) / kSampleRate, 0.0, 0.5);
    double t = phase_;
    float value = 0;
    switch (wave_) {
        case Wave::Sine:
            value = Sine().At(t);
            break;
        case Wave::Triangle:
            // Starts at 0, peaks at a quarter and bottoms at three quarters. It has corners but no
            // jumps, so it gets no PolyBLEP.
            value = static_cast<float>(t < 0.25 ? 4 * t : t < 0.75 ? 2 - 4 * t : 4 * t - 4);
            break;
        case Wave::Saw: {
            // Half a cycle on, so that the wave starts at 0 and jumps at mid-phase.
            double shifted = Wrap(t + 0.5);
            value = static_cast<float>(2 * shifted - 1) - PolyBlep(shifted, dt);
            break;
        }
        case Wave::Square:
            // The wave jumps up at phase 0 and down at the pulse width, so the second correction
            // is shifted to that point and subtracted.
            value = (t < pulseWidth_ ? 1.0f : -1.0f) + PolyBlep(t, dt) -
                    PolyBlep(Wrap(t - pulseWidth_), dt);
            break;
        case Wave::Noise:
            value = noise_.Next();
            break;
    }
    // The value is taken before the phase moves on, so the first sample is at phase 0. Carrying
    // the phase over lets the pitch change between calls without a click.
    phase_ = Wrap(phase_ + dt);
    return value;
}

float Adsr::HeldLevel(float t) const {
    // An attack or decay of 0 fails its test and is skipped, so neither divides by 0. The decay
    // follows a square: with sustain 0.8, halfway through it the level is 0.8 + 0.2 * 0.25 = 0.85.
    if (t < attack) return t / attack;
    float intoDecay = t - attack;
    if (intoDecay < decay) {
        float remaining = 1.0f - intoDecay / decay;
        return sustain + (1.0f - sustain) * remaining * remaining;
    }
    return sustain;
}

float Adsr::Level(float t, float held) const {
    if (t <= 0) return 0;
    if (t < held) return HeldLevel(t);
    float intoRelease = t - held;
    if (release <= 0 || intoRelease >= release) return 0;
    float remaining = 1.0f - intoRelease / release;
    // Fades from the level reached when the hold ended, so a note let go during its attack or
    // decay does not jump.
    return HeldLevel(held) * remaining * remaining;
}

void Filter::Set(float cutoffHz, float resonance) {
    // The upper limit keeps the angle below a quarter turn, where tan() would run off to infinity.
    float cutoff = std::clamp(cutoffHz, 10.0f, 0.45f * kSampleRate);
    float g = std::tan(std::numbers::pi_v<float> * cutoff / kSampleRate);
    // Damping, from 2 with no resonance down to 0.1 at the cap; it never reaches 0, where the
    // filter would ring on undamped. Only coefficients change here, so the cutoff can move
    // mid-tone without losing the filter's state.
    k_ = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.95f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

float Filter::Process(float in) {
    // A state-variable filter: v1 is the band-pass and v2 the low-pass output, and the high-pass
    // is what remains of the input. The two stored values advance at each call, whichever output
    // is chosen.
    float v3 = in - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    switch (mode_) {
        case FilterMode::LowPass:
            return v2;
        case FilterMode::BandPass:
            return k_ * v1;  // unity gain at the centre, however narrow
        case FilterMode::HighPass:
            return in - k_ * v1 - v2;
    }
    return v2;
}

float GlideAt(float from, float to, float seconds, float t) {
    if (from == to) return from;
    // A ratio needs both ends above 0; otherwise the value jumps to its target right after the
    // start.
    if (seconds <= 0 || t >= seconds || from <= 0 || to <= 0) return t <= 0 ? from : to;
    // Moves by equal ratios in equal times, so a pitch slides evenly to the ear: from 880 to 220
    // Hz, halfway is 440.
    return from * std::pow(to / from, t / seconds);
}

int SampleAt(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

Samples Silence(double seconds) {
    return Samples(std::max(0, SampleAt(seconds)), 0.0f);
}

// Flattened: the oscillator, filter and envelope calls inline into the one loop that matters.
[[gnu::flatten]] void AddTone(Samples& into, double atSeconds, const Tone& tone) {
    const int start = SampleAt(atSeconds);
    const int count = SampleAt(tone.Length());
    // A tone that would start before the buffer is dropped whole, unlike in Mix, which moves it to
    // the start.
    if (start < 0 || count <= 0) return;
    if (into.size() < static_cast<size_t>(start + count)) into.resize(start + count, 0.0f);

    Oscillator main(tone.wave, tone.seed, tone.pulseWidth);
    // A seed of its own gives the second voice different noise; for the other waves the seed has
    // no effect.
    Oscillator wide(tone.wave, tone.seed * 7919u + 1u, tone.pulseWidth);
    Oscillator vibrato(Wave::Sine);
    Filter filter(tone.filter);
    const bool filtered = tone.cutoffHz > 0;
    const bool detuned = tone.detuneCents != 0;
    const float detune = CentsRatio(tone.detuneCents);
    // An end of 0 means no travel, and a glide time of 0 spreads the glide over the whole tone.
    const float endHz = tone.endHz > 0 ? tone.endHz : tone.hz;
    const float glide = tone.glideSeconds > 0 ? tone.glideSeconds : tone.Length();
    const float cutoffEnd = tone.cutoffEndHz > 0 ? tone.cutoffEndHz : tone.cutoffHz;
    const bool cutoffTravels = cutoffEnd != tone.cutoffHz;
    const float drive = 1.0f + tone.drive;
    // Scales so that an input of 1 still comes out as 1: drive adds harmonics and lifts quiet
    // parts without raising that level.
    const float driveScale = 1.0f / SoftClip(drive);
    if (filtered) filter.Set(tone.cutoffHz, tone.resonance);

    // Taken after the resize above, which may move the storage.
    float* out = into.data() + start;
    float level = 0;
    for (int block = 0; block < count; block += kControlSamples) {
        const int end = std::min(block + kControlSamples, count);
        const float t = static_cast<float>(block) / kSampleRate;
        float hz = GlideAt(tone.hz, endHz, glide, t);
        // The vibrato steps once per block rather than per sample, so its rate is multiplied by
        // the block size: 5 Hz is passed as 80.
        if (tone.vibratoCents != 0)
            hz *=
                SmallCentsRatio(tone.vibratoCents * vibrato.Next(tone.vibratoHz * kControlSamples));
        if (filtered && cutoffTravels)
            filter.Set(GlideAt(tone.cutoffHz, cutoffEnd, tone.Length(), t), tone.resonance);
        // The envelope runs in straight lines between its exact values at the block edges.
        const float levelEnd =
            tone.envelope.Level(static_cast<float>(end) / kSampleRate, tone.held);
        // The last block may be shorter, so the step divides by its real length, which is at least
        // 1.
        const float levelStep = (levelEnd - level) / static_cast<float>(end - block);
        const float wideHz = hz * detune;
        for (int i = block; i < end; ++i) {
            float value = main.Next(hz);
            // Halving the sum of the two voices keeps the level of one.
            if (detuned) value = 0.5f * (value + wide.Next(wideHz));
            if (filtered) value = filter.Process(value);
            if (tone.drive > 0) value = SoftClip(value * drive) * driveScale;
            out[i] += value * tone.gain * level;
            level += levelStep;
        }
        // Drops the rounding error gathered over the block, so it cannot build up along the tone.
        level = levelEnd;
    }
}

Samples RenderTone(const Tone& tone) {
    Samples samples;
    AddTone(samples, 0.0, tone);
    return samples;
}

void Mix(Samples& into, const Samples& sound, double atSeconds, float gain) {
    // A negative time is moved to 0, so the sound plays whole from the start rather than losing
    // its beginning.
    const int start = std::max(0, SampleAt(atSeconds));
    if (into.size() < start + sound.size()) into.resize(start + sound.size(), 0.0f);
    for (size_t i = 0; i < sound.size(); ++i)
        into[start + i] += sound[i] * gain;
}

float Peak(const Samples& samples) {
    float peak = 0;
    for (float value : samples)
        peak = std::max(peak, std::abs(value));
    return peak;
}

void NormalizePeak(Samples& samples, float peak) {
    float loudest = Peak(samples);
    // Silence and empty buffers are left alone, which also avoids dividing by 0. Quiet sounds are
    // raised to the peak as well as loud ones lowered.
    if (loudest <= 0) return;
    float scale = peak / loudest;
    for (float& value : samples)
        value *= scale;
}

void FadeEdges(Samples& samples, double seconds) {
    // At most half the buffer, so that the two ramps never overlap; in very short sounds they
    // shrink.
    const int ramp = std::min(SampleAt(seconds), static_cast<int>(samples.size()) / 2);
    const int last = static_cast<int>(samples.size()) - 1;
    for (int i = 0; i < ramp; ++i) {
        // Starts at 0, so the first and the last sample become exactly silent.
        float level = static_cast<float>(i) / ramp;
        samples[i] *= level;
        samples[last - i] *= level;
    }
}

float MidiHz(float note) {
    // Note 69 is 440 Hz and each 12 notes double it, so 57 gives 220. Fractions fall between the
    // semitones.
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

}  // namespace engine::synth
