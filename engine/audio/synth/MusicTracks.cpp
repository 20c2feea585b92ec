// The two music loops, written for the sequencer: a calm one for the menus and a driving one
// for flying.

#include "engine/audio/synth/ClipRecipes.h"
#include "engine/audio/synth/Sequencer.h"

#include <array>

namespace engine {

namespace {

using namespace synth;

// Four intervals are assumed by Arpeggio, which folds its picks by 4; the first is 0 in every
// chord here, so that pick 0 is the root itself.
struct ChordShape {
    const char* root;
    std::array<int, 4> intervals;  // semitones above the root
};

// The envelope reads attack, decay, sustain, release. In the menu a 16-step chord lasts 5.71 s and
// the gate holds it for 5.43 s, so its 0.8 s release runs about half a second into the next chord
// and the two blend.
Instrument Pad(Wave wave, float cutoffHz, float gain) {
    Instrument pad;
    pad.tone.wave = wave;
    pad.tone.envelope = {0.4f, 0.6f, 0.8f, 0.8f};
    pad.tone.detuneCents = 9;
    pad.tone.cutoffHz = cutoffHz;
    pad.tone.gain = gain;
    pad.gate = 0.95f;
    return pad;
}

// With no sustain the note dies away even while held. A decay longer than the step is cut short:
// in the menu a step is 0.36 s against a decay of 0.55 s, so the release starts at about an eighth
// of full level. Callers that need a sustained sound replace the envelope afterwards.
Instrument Pluck(Wave wave, float decay, float cutoffHz, float gain) {
    Instrument pluck;
    pluck.tone.wave = wave;
    pluck.tone.envelope = {0.003f, decay, 0.0f, 0.08f};
    pluck.tone.cutoffHz = cutoffHz;
    pluck.tone.gain = gain;
    pluck.gate = 1.0f;
    return pluck;
}

// Being unpitched, the tone keeps its own hz and held time, and a note sets only when it starts
// and how loud it is.
Instrument Drum(Tone tone) {
    Instrument drum;
    drum.tone = tone;
    drum.pitched = false;
    return drum;
}

Tone DrumTone(Wave wave, float hz, float decay, float gain) {
    Tone tone;
    tone.wave = wave;
    tone.hz = hz;
    tone.envelope = {0.001f, decay, 0.0f, 0.01f};
    // The sequencer does not set the held time of a drum, so it is set here to cover attack and
    // decay; the level has reached 0 when the release begins.
    tone.held = 0.001f + decay;
    tone.gain = gain;
    return tone;
}

// Chord tones picked in `order` (indices into the chord, +4 an octave up), one per step.
std::vector<Note> Arpeggio(const ChordShape& chord, float octaveShift, int firstStep, int steps,
                           std::initializer_list<int> order) {
    // The order needs at least one entry, as the step is taken modulo its size; a short order
    // starts again until the steps are filled.
    std::vector<Note> notes;
    const float root = NotePitch(chord.root) + octaveShift;
    std::vector<int> picks(order);
    for (int i = 0; i < steps; ++i) {
        int pick = picks[i % picks.size()];
        // For C4 (60) raised by 12, pick 2 gives 60 + 12 + 7 = 79, and pick 4 wraps to the root an
        // octave up: 60 + 12 + 0 + 12 = 84.
        float pitch = root + chord.intervals[pick % 4] + 12 * (pick / 4);
        // Every second step is softer, counted from the chord's own first step.
        notes.push_back({firstStep + i, pitch, 1, i % 2 ? 0.7f : 1.0f});
    }
    return notes;
}

// The two must be different vectors, since insert may move the storage it would be reading from.
void Append(std::vector<Note>& into, const std::vector<Note>& notes) {
    into.insert(into.end(), notes.begin(), notes.end());
}

// 84 beats a minute in eighth notes, eight bars: soft pads on a lazy progression, a plucked
// arpeggio, a round bass and a simple tune over it.
Samples MenuMusic() {
    static constexpr ChordShape kChords[] = {
        {"C4", {0, 4, 7, 11}},  // Cmaj7
        {"A3", {0, 3, 7, 10}},  // Am7
        {"F3", {0, 4, 7, 11}},  // Fmaj7
        {"G3", {0, 4, 7, 9}},   // G6
    };
    // Four chords of 16 steps fill the song's 64, so a change here needs the chord count, the
    // song's steps and the tune to follow.
    constexpr int kChordSteps = 16;  // two bars
    // 84 * 2 = 168 steps a minute, so 64 steps last 22.857 s, which is the 1008000 samples
    // declared in kMusic. Changing the tempo or the steps changes that number too.
    Song song{.beatsPerMinute = 84, .stepsPerBeat = 2, .steps = 64, .parts = {}};

    Part pad{Pad(Wave::Triangle, 1800, 0.22f), {}};
    Part arp{Pluck(Wave::Triangle, 0.55f, 2600, 0.3f), {}};
    Instrument bassSound = Pluck(Wave::Triangle, 0.5f, 500, 0.55f);
    // Replaces the pluck's envelope with one that sustains at half level, so that the six-step
    // notes do not die out.
    bassSound.tone.envelope = {0.02f, 0.4f, 0.5f, 0.25f};
    Part bass{bassSound, {}};
    for (int i = 0; i < 4; ++i) {
        const ChordShape& chord = kChords[i];
        const int step = i * kChordSteps;
        const float root = NotePitch(chord.root);
        Append(pad.notes,
               Chord(root, {chord.intervals.begin(), chord.intervals.end()}, step, kChordSteps));
        Append(arp.notes, Arpeggio(chord, 12, step, kChordSteps, {0, 2, 1, 3, 4, 3, 2, 1}));
        for (int bar = 0; bar < 2; ++bar) {
            // Each bar has six steps of the root two octaves down, then two of the fifth above it
            // (-24 + 7 = -17). For C4 that is 36, then 43. The fifth suits all four chords because
            // each contains a 7.
            bass.notes.push_back({step + bar * 8, root - 24, 6, 1.0f});
            bass.notes.push_back({step + bar * 8 + 6, root - 17, 2, 0.8f});
        }
    }
    // A cutoff of 0 leaves the filter out.
    Instrument voice = Pluck(Wave::Sine, 0.9f, 0, 0.4f);
    voice.tone.envelope = {0.05f, 0.4f, 0.7f, 0.35f};
    voice.tone.vibratoHz = 5;
    voice.tone.vibratoCents = 12;
    voice.gate = 0.9f;
    // Each row is 16 tokens, the length of one chord. The space closing a row keeps its last token
    // apart from the next row's first; joined, they would be a bad token and Melody would throw.
    Part tune{voice, Melody("E5 - - - D5 - C5 - G4 - - - - - . . "
                            "A4 - - - C5 - E5 - D5 - - - - - . . "
                            "C5 - - - A4 - F4 - G4 - - - A4 - C5 - "
                            "B4 - - - D5 - - - - - - - . . . .")};
    song.parts = {pad, arp, bass, tune};
    Samples samples = RenderSong(song);
    // The parts simply add up, so the peak is known only after rendering and is scaled then.
    NormalizePeak(samples, 0.65f);
    return samples;
}

// 128 beats a minute in sixteenths, eight bars: four-on-the-floor drums, an octave-bouncing
// bass, a running arpeggio and a lead that joins for the second half.
Samples GameplayMusic() {
    // The fourth tone is the octave: the arpeggio uses it as its top note, while the pad takes
    // just the first three.
    static constexpr ChordShape kChords[] = {
        {"A3", {0, 3, 7, 12}},  // Am
        {"F3", {0, 4, 7, 12}},  // F
        {"C4", {0, 4, 7, 12}},  // C
        {"G3", {0, 4, 7, 12}},  // G
    };
    constexpr int kBarSteps = 16;
    // 128 * 4 = 512 steps a minute, so 128 steps last 15 s, the 661500 samples declared in kMusic.
    Song song{.beatsPerMinute = 128, .stepsPerBeat = 4, .steps = 128, .parts = {}};

    Tone kick = DrumTone(Wave::Sine, 150, 0.3f, 0.85f);
    kick.endHz = 45;
    kick.glideSeconds = 0.09f;
    kick.drive = 0.8f;
    // Noise takes no pitch, hence the 0 Hz. The snare is this high-passed burst and a short
    // falling sine, played as two parts with the same pattern.
    Tone snare = DrumTone(Wave::Noise, 0, 0.16f, 0.45f);
    snare.filter = FilterMode::HighPass;
    snare.cutoffHz = 1500;
    Tone snareBody = DrumTone(Wave::Sine, 190, 0.1f, 0.35f);
    snareBody.endHz = 150;
    Tone hat = DrumTone(Wave::Noise, 0, 0.045f, 0.22f);
    hat.filter = FilterMode::HighPass;
    hat.cutoffHz = 7000;

    Instrument bassSound = Pluck(Wave::Saw, 0.16f, 650, 0.5f);
    bassSound.tone.envelope = {0.003f, 0.16f, 0.45f, 0.05f};
    bassSound.tone.resonance = 0.35f;
    bassSound.tone.drive = 0.6f;
    bassSound.gate = 0.8f;
    Part bass{bassSound, {}};
    Part arp{Pluck(Wave::Square, 0.12f, 2400, 0.2f), {}};
    arp.instrument.tone.pulseWidth = 0.3f;
    Part pad{Pad(Wave::Saw, 1100, 0.1f), {}};
    pad.instrument.tone.envelope = {0.15f, 0.3f, 0.8f, 0.3f};

    for (int bar = 0; bar < 8; ++bar) {
        const ChordShape& chord = kChords[bar % 4];
        const int step = bar * kBarSteps;
        const float root = NotePitch(chord.root);
        for (int i = 0; i < kBarSteps; i += 2) {
            // Steps 2, 6, 10 and 14 of a bar jump up an octave and play softer. Over A3 (57) the
            // line goes 33, 45, 33, 45.
            float pitch = root - 24 + (i % 4 == 2 ? 12 : 0);
            bass.notes.push_back({step + i, pitch, 2, i % 4 == 2 ? 0.8f : 1.0f});
        }
        Append(arp.notes, Arpeggio(chord, 12, step, kBarSteps, {0, 1, 2, 3, 2, 1, 0, 2}));
        Append(pad.notes, Chord(root, {chord.intervals.begin(), chord.intervals.begin() + 3}, step,
                                kBarSteps));
    }
    Instrument leadSound = Pluck(Wave::Square, 0.3f, 3200, 0.26f);
    leadSound.tone.envelope = {0.01f, 0.25f, 0.6f, 0.12f};
    leadSound.tone.vibratoHz = 6;
    leadSound.tone.vibratoCents = 10;
    leadSound.gate = 0.85f;
    // The 64 tokens start at step 64 and so end exactly with the song, over the second pass
    // through the chords.
    Part lead{leadSound, Melody("E5 - - - C5 - - - A4 - C5 - E5 - - - "
                                "F5 - - - E5 - C5 - A4 - - - . . . . "
                                "G5 - - - E5 - - - C5 - E5 - G5 - - - "
                                "F5 - E5 - D5 - - - B4 - - - . . . .",
                                64)};
    // Each pattern is 16 characters, one bar, and its eight repeats fill the 128 steps. The pitch
    // of 0 is never heard, because the drums are unpitched.
    song.parts = {{Drum(kick), Hits("x...x...x...x...", 0, 8)},
                  {Drum(snare), Hits("....x.......x...", 0, 8)},
                  {Drum(snareBody), Hits("....x.......x...", 0, 8)},
                  {Drum(hat), Hits("o.x.o.x.o.x.o.xo", 0, 8)},
                  bass,
                  arp,
                  pad,
                  lead};
    Samples samples = RenderSong(song);
    NormalizePeak(samples, 0.7f);
    return samples;
}

// The last number in each entry must equal the song's length in samples after rounding.
constexpr ClipRecipe kMusic[] = {
    {"music_menu", "calm eight-bar loop: pads, plucked arpeggio, bass and a simple tune", true,
     MenuMusic, 1008000},
    {"music_gameplay", "driving eight-bar loop: drums, bouncing bass, arpeggio and lead", true,
     GameplayMusic, 661500},
};

}  // namespace

// The span points at a constant with static storage, so it stays valid for the whole run.
std::span<const ClipRecipe> MusicRecipes() {
    return kMusic;
}

}  // namespace engine
