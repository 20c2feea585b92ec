#pragma once
// The small synthesiser the game's sounds and music are made with: oscillators, envelopes, a
// state-variable filter, pitch glides and mixing into sample buffers. Everything is
// deterministic (noise comes from a seeded generator), so a sound comes out the same on every
// run and every machine that rounds floats the same way.

#include <cstdint>
#include <vector>

namespace engine::synth {

constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;

enum class Wave {
    Sine,
    Square,  // band-limited; its duty cycle is the tone's pulseWidth
    Saw,     // band-limited, rising
    Triangle,
    Noise,  // white
};

// White noise from a seeded xorshift generator.
class Noise {
public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}
    // -1..1
    float Next();

private:
    uint32_t state_;
};

// A periodic wave that keeps its phase while its frequency changes, so glides never click.
// Every wave starts at phase 0 (sine, triangle and saw at 0, square at +1).
class Oscillator {
public:
    explicit Oscillator(Wave wave, uint32_t seed = 1, float pulseWidth = 0.5f);
    // The current sample at `hz`, then one sample further.
    float Next(float hz);

private:
    Wave wave_;
    float pulseWidth_;
    double phase_ = 0;  // cycles, 0..1
    Noise noise_;
};

// Attack, decay to the sustain level, release. Times in seconds; attack and decay curves are
// shaped so that percussive sounds (sustain 0) die away naturally.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;

    // The level `t` seconds after the note began, for a note held `held` seconds: 0 at t = 0
    // and again from held + release on.
    float Level(float t, float held) const;
    bool operator==(const Adsr&) const = default;

private:
    float HeldLevel(float t) const;
};

enum class FilterMode { LowPass, BandPass, HighPass };

// A two-pole state-variable filter (trapezoidal, stable under fast cutoff changes).
class Filter {
public:
    explicit Filter(FilterMode mode = FilterMode::LowPass) : mode_(mode) {}
    // `resonance` 0 is a gentle slope, towards 1 it rings at the cutoff.
    void Set(float cutoffHz, float resonance = 0);
    float Process(float in);

private:
    FilterMode mode_;
    float a1_ = 0, a2_ = 0, a3_ = 0, k_ = 2;
    float ic1_ = 0, ic2_ = 0;
};

// Exponential travel from `from` to `to` over `seconds` (linear in pitch), then `to`.
float GlideAt(float from, float to, float seconds, float t);

// One synthesised note: the building block of the sound effects and of the sequencer's
// instruments.
struct Tone {
    Wave wave = Wave::Sine;
    float hz = 440;
    float endHz = 0;         // glide target (0: no glide)
    float glideSeconds = 0;  // 0: the glide lasts the whole tone
    float held = 0.1f;       // seconds before the release begins
    Adsr envelope;
    float gain = 1;
    float pulseWidth = 0.5f;
    float detuneCents = 0;  // a second oscillator this far above, for width
    float vibratoHz = 0;
    float vibratoCents = 0;
    FilterMode filter = FilterMode::LowPass;
    float cutoffHz = 0;     // 0: unfiltered
    float cutoffEndHz = 0;  // 0: the cutoff stays put; otherwise it travels over the tone
    float resonance = 0;
    float drive = 0;  // 0: clean; more saturates softly
    uint32_t seed = 1;

    // Seconds from the start to the end of the release.
    float Length() const { return held + envelope.release; }
    bool operator==(const Tone&) const = default;
};

// Seconds to samples, rounded.
int SampleAt(double seconds);
Samples Silence(double seconds);
// Adds the whole tone (release included) into `into`, starting `atSeconds` in; the buffer grows
// when the tone runs past its end.
void AddTone(Samples& into, double atSeconds, const Tone& tone);
// The tone on its own.
Samples RenderTone(const Tone& tone);
// Adds `sound` × `gain` into `into` from `atSeconds` on, growing it as needed.
void Mix(Samples& into, const Samples& sound, double atSeconds, float gain = 1);
// Scales so that the loudest sample reaches `peak` (silence stays silent).
void NormalizePeak(Samples& samples, float peak);
float Peak(const Samples& samples);
// Ramps the first and last `seconds` from and to zero.
void FadeEdges(Samples& samples, double seconds);

// Equal temperament, A4 = note 69 = 440 Hz.
float MidiHz(float note);

}  // namespace engine::synth
