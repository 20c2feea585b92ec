// The game's sound effects, each a few synthesised tones mixed together.

#include "engine/audio/synth/ClipRecipes.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

using namespace synth;

// A struck sound: rises in `attack`, dies away over `decay`.
Tone Struck(Wave wave, float hz, float attack, float decay, float gain) {
    Tone tone;
    tone.wave = wave;
    tone.hz = hz;
    tone.envelope = {attack, decay, 0.0f, 0.01f};
    tone.held = attack + decay;
    tone.gain = gain;
    return tone;
}

// A held sound: rises in `attack`, stays for `held`, fades over `release`.
Tone Held(Wave wave, float hz, float attack, float held, float release, float gain) {
    Tone tone;
    tone.wave = wave;
    tone.hz = hz;
    tone.envelope = {attack, 0.05f, 0.85f, release};
    tone.held = held;
    tone.gain = gain;
    return tone;
}

// A bell-like note: a few harmonics, the higher ones dying sooner, and one slightly sharp
// partial that gives it its glassy shimmer.
void AddChime(Samples& into, double at, float hz, float decay, float gain) {
    struct Partial {
        float ratio, level, decayShare;
    };
    static constexpr Partial kPartials[] = {
        {1.0f, 1.0f, 1.0f}, {2.0f, 0.45f, 0.6f}, {3.0f, 0.18f, 0.4f}, {4.07f, 0.12f, 0.25f}};
    for (const Partial& partial : kPartials)
        AddTone(into, at,
                Struck(Wave::Sine, hz * partial.ratio, 0.002f, decay * partial.decayShare,
                       gain * partial.level));
}

// A short burst of filtered noise.
Tone NoiseBurst(FilterMode mode, float cutoffHz, float decay, float gain, uint32_t seed) {
    Tone tone = Struck(Wave::Noise, 0, 0.001f, decay, gain);
    tone.filter = mode;
    tone.cutoffHz = cutoffHz;
    tone.seed = seed;
    return tone;
}

Samples Finish(Samples samples, float peak) {
    NormalizePeak(samples, peak);
    FadeEdges(samples, 0.002);
    return samples;
}

// A steady propeller drone: whole cycles of every partial fit the loop, and the whole sound
// starts and ends at a zero crossing, so it repeats without a seam.
Samples EngineHum() {
    constexpr double kSeconds = 2.0;
    constexpr float kFundamental = 90;  // 180 cycles in the loop
    constexpr float kBeat = 15;         // the blades' throb
    constexpr int kPartials = 12;
    Samples samples = Silence(kSeconds);
    std::vector<Oscillator> partials(kPartials, Oscillator(Wave::Sine));
    float levels[kPartials];
    for (int k = 1; k <= kPartials; ++k)
        levels[k - 1] = (k % 2 ? 1.3f : 1.0f) / std::pow(static_cast<float>(k), 1.15f);
    Oscillator secondRotor(Wave::Sine), firing(Wave::Sine), throb(Wave::Sine), sway(Wave::Sine);
    Noise noise(77);
    Filter rumble(FilterMode::LowPass);
    rumble.Set(1400.0f, 0.2f);
    for (float& sample : samples) {
        float tone = 0;
        for (int k = 1; k <= kPartials; ++k)
            tone += levels[k - 1] * partials[k - 1].Next(kFundamental * k);
        tone += 0.35f * secondRotor.Next(kFundamental * 1.5f);
        // Noise in bursts, one per cycle, silent where the loop joins.
        float burst = firing.Next(kFundamental / 2);
        float texture = rumble.Process(noise.Next()) * burst * burst;
        float level = (0.8f + 0.2f * throb.Next(kBeat)) *
                      (0.95f + 0.05f * sway.Next(static_cast<float>(1 / kSeconds)));
        sample = (tone + 1.6f * texture) * level;
    }
    NormalizePeak(samples, 0.6f);
    return samples;
}

// A quadcopter's whine: four rotors a few hertz apart, each a buzzy stack of harmonics, beat
// against each other, with the air they chop. Every partial (rates in steps of half a hertz)
// and the chop complete whole cycles in the loop, which starts and ends at a zero crossing; every
// second rotor starts in opposite phase, so that the wave is also flat there and does not click.
Samples DroneHum() {
    constexpr double kSeconds = 2.0;
    constexpr float kRotors[] = {180.0f, 183.5f, 186.0f, 189.5f};
    constexpr int kHarmonics = 8;
    constexpr float kChop = 90;  // the blades passing, twice a rotor's turn
    Samples samples = Silence(kSeconds);
    std::vector<Oscillator> partials(std::size(kRotors) * kHarmonics, Oscillator(Wave::Sine));
    float levels[kHarmonics];
    for (int k = 1; k <= kHarmonics; ++k)
        levels[k - 1] = (k == 2 ? 0.8f : 1.0f) / std::pow(static_cast<float>(k), 0.9f);
    Oscillator chop(Wave::Sine);
    Noise noise(91);
    Filter air(FilterMode::BandPass);
    air.Set(2200.0f, 0.3f);
    for (float& sample : samples) {
        float tone = 0;
        for (size_t rotor = 0; rotor < std::size(kRotors); ++rotor) {
            float rotorTone = 0;
            for (int k = 1; k <= kHarmonics; ++k)
                rotorTone +=
                    levels[k - 1] * partials[rotor * kHarmonics + k - 1].Next(kRotors[rotor] * k);
            tone += rotor % 2 ? -rotorTone : rotorTone;
        }
        float gate = chop.Next(kChop / 2);
        sample = tone + 2.5f * air.Process(noise.Next()) * gate * gate;
    }
    NormalizePeak(samples, 0.6f);
    return samples;
}

// Two quick rising notes, bright and short.
Samples Star() {
    Samples samples;
    AddChime(samples, 0.0, MidiHz(88), 0.35f, 0.8f);   // E6
    AddChime(samples, 0.07, MidiHz(95), 0.45f, 1.0f);  // B6
    AddTone(samples, 0.0, Struck(Wave::Triangle, MidiHz(76), 0.004f, 0.2f, 0.25f));
    return Finish(samples, 0.8f);
}

// A four-note sparkle up a major chord with a glittering top.
Samples Diamond() {
    Samples samples;
    const float notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i)
        AddChime(samples, 0.05 * i, MidiHz(notes[i]), 0.55f, 0.7f);
    AddTone(samples, 0.0, NoiseBurst(FilterMode::HighPass, 7000, 0.35f, 0.12f, 5));
    Tone glitter = Struck(Wave::Sine, MidiHz(108), 0.01f, 0.5f, 0.12f);
    glitter.vibratoHz = 14;
    glitter.vibratoCents = 40;
    AddTone(samples, 0.15, glitter);
    return Finish(samples, 0.8f);
}

// A dull knock against the airframe.
Samples Hit() {
    Samples samples;
    Tone thump = Struck(Wave::Sine, 180, 0.001f, 0.25f, 1.0f);
    thump.endHz = 55;
    thump.glideSeconds = 0.12f;
    thump.drive = 1.5f;
    AddTone(samples, 0.0, thump);
    AddTone(samples, 0.0, NoiseBurst(FilterMode::LowPass, 900, 0.12f, 0.5f, 11));
    return Finish(samples, 0.85f);
}

// A heavy impact: a deep boom, a crunch that darkens as it fades and a metallic clank.
Samples Crash() {
    Samples samples;
    Tone boom = Struck(Wave::Sine, 110, 0.002f, 0.6f, 1.0f);
    boom.endHz = 32;
    boom.glideSeconds = 0.4f;
    boom.drive = 1.0f;
    AddTone(samples, 0.0, boom);
    Tone crunch = NoiseBurst(FilterMode::LowPass, 3000, 0.9f, 0.7f, 23);
    crunch.cutoffEndHz = 250;
    crunch.drive = 2.0f;
    AddTone(samples, 0.0, crunch);
    AddTone(samples, 0.08, NoiseBurst(FilterMode::LowPass, 600, 0.5f, 0.4f, 29));
    for (float hz : {310.0f, 467.0f}) {
        Tone clank = Struck(Wave::Square, hz, 0.001f, 0.22f, 0.18f);
        clank.filter = FilterMode::BandPass;
        clank.cutoffHz = hz * 3;
        clank.resonance = 0.6f;
        AddTone(samples, 0.01, clank);
    }
    return Finish(samples, 0.9f);
}

// Air rushing past, rising and then falling away, with a dropping tone under it.
Samples BoundsReset() {
    Samples samples;
    Tone rise = Held(Wave::Noise, 0, 0.3f, 0.45f, 0.1f, 0.9f);
    rise.filter = FilterMode::BandPass;
    rise.cutoffHz = 300;
    rise.cutoffEndHz = 3200;
    rise.resonance = 0.5f;
    rise.seed = 41;
    AddTone(samples, 0.0, rise);
    Tone fall = Held(Wave::Noise, 0, 0.05f, 0.05f, 0.45f, 0.9f);
    fall.filter = FilterMode::BandPass;
    fall.cutoffHz = 3200;
    fall.cutoffEndHz = 400;
    fall.resonance = 0.5f;
    fall.seed = 43;
    AddTone(samples, 0.5, fall);
    Tone drop = Held(Wave::Triangle, 900, 0.1f, 0.3f, 0.3f, 0.25f);
    drop.endHz = 250;
    AddTone(samples, 0.3, drop);
    return Finish(samples, 0.75f);
}

// Two insistent beeps.
Samples LowFuel() {
    Samples samples;
    for (double at : {0.0, 0.2}) {
        Tone beep = Held(Wave::Square, 880, 0.004f, 0.11f, 0.03f, 0.7f);
        beep.cutoffHz = 3000;
        AddTone(samples, at, beep);
        AddTone(samples, at, Held(Wave::Sine, 1760, 0.004f, 0.11f, 0.03f, 0.25f));
    }
    return Finish(samples, 0.7f);
}

// Four falling notes, the last one long and wavering: the level is lost.
Samples LevelFail() {
    Samples samples;
    const float notes[] = {67, 66, 65};  // G4 F#4 F4
    for (int i = 0; i < 3; ++i) {
        Tone note = Held(Wave::Saw, MidiHz(notes[i]), 0.01f, 0.18f, 0.06f, 0.6f);
        note.cutoffHz = 1800;
        note.detuneCents = 8;
        AddTone(samples, 0.25 * i, note);
    }
    Tone last = Held(Wave::Saw, MidiHz(64), 0.01f, 0.6f, 0.3f, 0.6f);  // E4, sagging
    last.endHz = MidiHz(63);
    last.cutoffHz = 1800;
    last.cutoffEndHz = 700;
    last.detuneCents = 8;
    last.vibratoHz = 5.5f;
    last.vibratoCents = 30;
    AddTone(samples, 0.75, last);
    return Finish(samples, 0.75f);
}

// A quick climb up a major chord that opens into a warm, held chord: back in the air.
Samples Revive() {
    Samples samples;
    const float climb[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        AddChime(samples, 0.07 * i, MidiHz(climb[i]), 0.4f, 0.45f);
    for (float note : {72.0f, 76.0f, 79.0f}) {
        Tone pad = Held(Wave::Saw, MidiHz(note), 0.05f, 0.45f, 0.4f, 0.25f);
        pad.cutoffHz = 2200;
        pad.detuneCents = 10;
        AddTone(samples, 0.28, pad);
    }
    AddTone(samples, 0.28, NoiseBurst(FilterMode::HighPass, 8000, 0.4f, 0.06f, 53));
    return Finish(samples, 0.8f);
}

// A tiny tick for buttons and toggles.
Samples ButtonClick() {
    Samples samples;
    Tone tick = Struck(Wave::Sine, 2400, 0.0005f, 0.025f, 1.0f);
    tick.endHz = 1200;
    tick.glideSeconds = 0.01f;
    AddTone(samples, 0.0, tick);
    AddTone(samples, 0.0, NoiseBurst(FilterMode::HighPass, 4000, 0.01f, 0.3f, 61));
    return Finish(samples, 0.6f);
}

// A bright "ka-ching": a metallic flick and three rising chimes.
Samples Unlock() {
    Samples samples;
    AddTone(samples, 0.0, NoiseBurst(FilterMode::BandPass, 5000, 0.05f, 0.5f, 67));
    const float notes[] = {79, 86, 91};  // G5 D6 G6
    for (int i = 0; i < 3; ++i)
        AddChime(samples, 0.03 + 0.08 * i, MidiHz(notes[i]), 0.45f, 0.7f);
    return Finish(samples, 0.8f);
}

// Two low, buzzy notes going down: not yet.
Samples Locked() {
    Samples samples;
    const float notes[] = {55, 52};  // G3 E3
    for (int i = 0; i < 2; ++i) {
        Tone buzz = Held(Wave::Square, MidiHz(notes[i]), 0.005f, 0.12f, 0.04f, 0.7f);
        buzz.cutoffHz = 1200;
        AddTone(samples, 0.16 * i, buzz);
    }
    return Finish(samples, 0.7f);
}

// A rising sweep that lands on a bright fifth: off we go.
Samples Start() {
    Samples samples;
    Tone sweep = Held(Wave::Saw, 220, 0.02f, 0.33f, 0.1f, 0.8f);
    sweep.endHz = 880;
    sweep.glideSeconds = 0.35f;
    sweep.cutoffHz = 800;
    sweep.cutoffEndHz = 5000;
    sweep.detuneCents = 12;
    AddTone(samples, 0.0, sweep);
    AddChime(samples, 0.35, MidiHz(84), 0.5f, 0.7f);  // C6
    AddChime(samples, 0.35, MidiHz(91), 0.5f, 0.5f);  // G6
    return Finish(samples, 0.8f);
}

constexpr ClipRecipe kEffects[] = {
    {"engine_hum", "steady propeller drone, loops; pitch follows the engine", true, EngineHum,
     88200},
    {"drone_hum", "quadcopter whine of four rotors, loops; pitch follows the speed", true,
     DroneHum, 88200},
    {"star", "two bright rising chime notes", false, Star, 23461},
    {"diamond", "four-note glassy sparkle up a major chord", false, Diamond, 31399},
    {"hit", "dull knock of a light collision", false, Hit, 11510},
    {"crash", "heavy boom, crunch and clank of a crash", false, Crash, 40175},
    {"bounds_reset", "rushing whoosh when the aircraft is put back", false, BoundsReset, 44100},
    {"low_fuel", "two insistent warning beeps", false, LowFuel, 14994},
    {"level_fail", "four falling notes, the last one sagging", false, LevelFail, 72765},
    {"revive", "quick climb into a warm major chord", false, Revive, 49833},
    {"button_click", "tiny tick for buttons and toggles", false, ButtonClick, 1566},
    {"unlock", "metallic flick and three rising chimes", false, Unlock, 28753},
    {"locked", "two low buzzy notes going down", false, Locked, 14112},
    {"start", "rising sweep landing on a bright fifth", false, Start, 38014},
};

}  // namespace

std::span<const ClipRecipe> SoundEffectRecipes() {
    return kEffects;
}

}  // namespace engine
