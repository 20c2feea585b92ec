// The synthesiser's pieces: oscillators at the pitch asked for, envelopes without jumps,
// filters that pass and stop what they should, and the sequencer's timing and note names.

#include "engine/audio/synth/Sequencer.h"
#include "engine/audio/synth/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

using namespace engine::synth;

namespace {

// Sign changes per second over the samples from `from` to `to` (fractions of the length).
double CrossingsPerSecond(const Samples& samples, double from = 0, double to = 1) {
    // The count is divided by the window's own length, so a window anywhere in the sound gives a
    // rate per second: a 440 Hz sine gives about 880. The window must hold at least one sample.
    size_t begin = static_cast<size_t>(from * samples.size());
    size_t end = static_cast<size_t>(to * samples.size());
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    return crossings * static_cast<double>(kSampleRate) / (end - begin);
}

double Rms(const Samples& samples) {
    double sum = 0;
    for (float value : samples)
        sum += static_cast<double>(value) * value;
    return std::sqrt(sum / samples.size());
}

// The oscillator keeps its phase from one Next to the next, so it is called exactly once per
// sample and in order.
Samples Generate(Wave wave, float hz, double seconds) {
    Oscillator oscillator(wave);
    Samples samples(SampleAt(seconds));
    for (float& value : samples)
        value = oscillator.Next(hz);
    return samples;
}

class PeriodicWaveTest : public testing::TestWithParam<engine::synth::Wave> {};

TEST_P(PeriodicWaveTest, CrossesZeroTwicePerCycleAndStaysInRange) {
    for (float hz : {55.0f, 440.0f, 3520.0f}) {
        Samples samples = Generate(GetParam(), hz, 1.0);
        // One percent plus two crossings: 55 Hz may give 110 within 3.1. The fixed part covers a
        // crossing gained or lost at the ends.
        EXPECT_NEAR(CrossingsPerSecond(samples), 2 * hz, 2 * hz * 0.01 + 2) << hz << " Hz";
        // The limit lies above 1 to leave room for a small overshoot.
        for (float value : samples)
            ASSERT_LE(std::abs(value), 1.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, PeriodicWaveTest,
                         testing::Values(Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle));

TEST(OscillatorTest, SineTriangleAndSawStartAtZero) {
    for (auto wave : {Wave::Sine, Wave::Triangle, Wave::Saw})
        EXPECT_NEAR(Oscillator(wave).Next(440), 0.0f, 1e-6f);
}

TEST(OscillatorTest, NoiseIsTheSameForTheSameSeedAndDiffersForAnother) {
    // The second argument is the seed. For `c`, one differing value among the hundred is enough.
    Oscillator a(Wave::Noise, 7), b(Wave::Noise, 7), c(Wave::Noise, 8);
    bool allSame = true, anyDifferent = false;
    for (int i = 0; i < 100; ++i) {
        float va = a.Next(0), vb = b.Next(0), vc = c.Next(0);
        allSame = allSame && va == vb;
        anyDifferent = anyDifferent || va != vc;
        ASSERT_LE(std::abs(va), 1.0f);
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDifferent);
}

TEST(AdsrTest, RisesDecaysHoldsAndReleasesWithoutJumps) {
    // Attack, decay, sustain level and release. The level peaks at 0.01 s, reaches 0.5 at 0.11 s,
    // holds until the note is let go at 0.5 s and is gone at 0.7 s.
    Adsr envelope{0.01f, 0.1f, 0.5f, 0.2f};
    const float held = 0.5f;
    EXPECT_EQ(envelope.Level(0, held), 0.0f);
    EXPECT_NEAR(envelope.Level(0.01f, held), 1.0f, 1e-3f);
    EXPECT_NEAR(envelope.Level(0.3f, held), 0.5f, 1e-6f);
    EXPECT_NEAR(envelope.Level(held + 0.2f, held), 0.0f, 1e-6f);
    float last = 0;
    for (float t = 0; t < 0.8f; t += 1.0f / kSampleRate) {
        float level = envelope.Level(t, held);
        // The attack is the steepest part: 0 to 1 in 10 ms is about 0.0023 a sample at 44100 Hz,
        // so the limit catches a jump but not the rise.
        ASSERT_LE(std::abs(level - last), 0.01f) << "at " << t << " s";
        last = level;
    }
}

TEST(AdsrTest, ANoteLetGoDuringItsAttackFadesFromWhereItGot) {
    Adsr envelope{0.1f, 0.1f, 0.8f, 0.1f};
    // Halfway up a 0.1 s attack the level is 0.5. The release must start from there and not from
    // the peak or the sustain level of 0.8, either of which would be a jump.
    EXPECT_NEAR(envelope.Level(0.05f, 0.05f), 0.5f, 1e-3f);
    EXPECT_LT(envelope.Level(0.07f, 0.05f), 0.5f);
}

struct FilterCase {
    FilterMode mode;
    float hz;
    bool passes;
};

class FilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, PassesOneSideOfTheCutoffAndStopsTheOther) {
    const FilterCase& c = GetParam();
    Filter filter(c.mode);
    filter.Set(1000);
    Samples in = Generate(Wave::Sine, c.hz, 0.5);
    Samples out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = filter.Process(in[i]);
    // Only the second half is measured, so the filter's response to the sudden start does not
    // count towards the gain.
    Samples settled(out.begin() + out.size() / 2, out.end());
    double gain = Rms(settled) / Rms(in);
    if (c.passes)
        EXPECT_GT(gain, 0.8);
    else
        EXPECT_LT(gain, 0.1);
}

// The test frequencies lie far from the 1000 Hz cutoff, so the wide bounds of 0.8 and 0.1 hold
// without depending on the exact slope. The band-pass is tried at its centre and far below.
INSTANTIATE_TEST_SUITE_P(Modes, FilterTest,
                         testing::Values(FilterCase{FilterMode::LowPass, 100, true},
                                         FilterCase{FilterMode::LowPass, 8000, false},
                                         FilterCase{FilterMode::HighPass, 8000, true},
                                         FilterCase{FilterMode::HighPass, 100, false},
                                         FilterCase{FilterMode::BandPass, 1000, true},
                                         FilterCase{FilterMode::BandPass, 20, false}));

TEST(ToneTest, AGlideTravelsFromItsStartPitchToItsEnd) {
    Tone tone;
    tone.hz = 200;
    tone.endHz = 800;
    tone.held = 1;
    tone.envelope = {0.001f, 0.01f, 1.0f, 0.01f};
    Samples samples = RenderTone(tone);
    // Rates are two crossings per cycle, so 40 allows 20 Hz, which takes in the rise of the glide
    // within this first window.
    EXPECT_NEAR(CrossingsPerSecond(samples, 0.0, 0.05), 2 * 200, 40);
    // The window stops at 0.99 to stay clear of the short release at the end.
    EXPECT_NEAR(CrossingsPerSecond(samples, 0.95, 0.99), 2 * 800, 80);
}

TEST(ToneTest, ATonePlacedLaterStartsThereAndEndsInSilence) {
    Tone tone;
    tone.held = 0.1f;
    // Shorter than the 0.5 s at which the tone is placed, so AddTone has to lengthen the buffer
    // and fill the gap with zeros.
    Samples samples = Silence(0.05);
    AddTone(samples, 0.5, tone);
    EXPECT_EQ(samples.size(), static_cast<size_t>(SampleAt(0.5 + tone.Length())));
    for (int i = 0; i < SampleAt(0.5); ++i)
        ASSERT_EQ(samples[i], 0.0f);
    EXPECT_GT(std::abs(samples[SampleAt(0.55)]), 0.0f);
    EXPECT_NEAR(samples.back(), 0.0f, 1e-3f);
}

TEST(SequencerTest, ASongIsExactlyItsStepsLongAndNotesStartOnTheirSteps) {
    Instrument click;
    click.tone.envelope = {0.001f, 0.01f, 0.0f, 0.01f};
    // At 120 beats a minute and four steps to a beat a step lasts 0.125 s, so 16 steps make 2 s,
    // and the hit on step 4 falls at 0.5 s.
    Song song{.beatsPerMinute = 120, .stepsPerBeat = 4, .steps = 16, .parts = {}};
    song.parts.push_back({click, Hits("....x...........", 72)});
    Samples samples = RenderSong(song);
    EXPECT_DOUBLE_EQ(song.Seconds(), 2.0);
    ASSERT_EQ(samples.size(), static_cast<size_t>(2 * kSampleRate));
    auto first = std::find_if(samples.begin(), samples.end(), [](float v) { return v != 0; });
    // The envelope is zero at time 0, so the first sample that is not zero comes slightly after
    // the step itself.
    EXPECT_NEAR(first - samples.begin(), SampleAt(4 * song.StepSeconds()), 2);
}

TEST(SequencerTest, ANoteRingingPastTheLoopsEndIsOverByThen) {
    Instrument pad;
    pad.tone.envelope = {0.2f, 0.2f, 0.8f, 1.5f};
    Song song{.beatsPerMinute = 120, .stepsPerBeat = 1, .steps = 4, .parts = {}};
    // Steps last 0.5 s here: the note starts at 1 s and would hold for 4 s and then release for
    // 1.5 s, far past the loop's end at 2 s.
    song.parts.push_back({pad, {Note{2, 60, 8, 1.0f}}});  // held for longer than the loop
    Samples samples = RenderSong(song);
    ASSERT_EQ(samples.size(), static_cast<size_t>(2 * kSampleRate));
    // Still sounding shortly before the end, so the note is faded out there and not dropped early.
    // The zero first sample below shows that its tail is not carried round to the start.
    EXPECT_GT(Rms(Samples(samples.end() - 4000, samples.end() - 2000)), 0.0);
    EXPECT_NEAR(samples.back(), 0.0f, 1e-3f);
    EXPECT_EQ(samples.front(), 0.0f);
}

TEST(SequencerTest, MelodiesReadNotesHoldsAndRests) {
    // The second argument is the step of the first token. A4 takes steps 8 and 9, the rest 10, C5
    // 11 and Bb3 12 to 14: a dash lengthens the note before it and a dot leaves a gap.
    std::vector<Note> notes = Melody("A4 - . C5 Bb3 - -", 8);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].step, 8);
    EXPECT_EQ(notes[0].pitch, 69);
    EXPECT_EQ(notes[0].steps, 2);
    EXPECT_EQ(notes[1].step, 11);
    EXPECT_EQ(notes[1].pitch, 72);
    EXPECT_EQ(notes[2].pitch, 58);
    EXPECT_EQ(notes[2].steps, 3);
    // A hold needs a note before it to lengthen.
    EXPECT_THROW(Melody("- A4"), std::invalid_argument);
    EXPECT_THROW(Melody("H2"), std::invalid_argument);
}

TEST(SequencerTest, NoteNamesFollowMiddleC) {
    EXPECT_EQ(NotePitch("C4"), 60);
    EXPECT_EQ(NotePitch("A4"), 69);
    // Twelve for each octave, counted from C0 at 12, plus the semitone: F#3 is 48 + 6 and Bb2 is
    // 36 + 10.
    EXPECT_EQ(NotePitch("F#3"), 54);
    EXPECT_EQ(NotePitch("Bb2"), 46);
    EXPECT_EQ(NotePitch("C0"), 12);
    EXPECT_FLOAT_EQ(MidiHz(69), 440.0f);
    EXPECT_FLOAT_EQ(MidiHz(81), 880.0f);
    // In turn: nothing at all, no octave, a lower-case letter, a sharp without an octave, an
    // unknown accidental, and text after the octave.
    for (const char* bad : {"", "C", "c4", "C#", "Cx4", "C4b"})
        EXPECT_THROW(NotePitch(bad), std::invalid_argument) << bad;
}

TEST(SequencerTest, HitsAndChordsLayOutTheirNotes) {
    // The pattern is played twice, four steps apart: `x` falls on steps 0 and 4 and the softer `o`
    // on 2 and 6, so the second note has velocity 0.5 and the last is on step 6.
    std::vector<Note> hits = Hits("x.o.", 36, 2);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[1].velocity, 0.5f);
    EXPECT_EQ(hits[3].step, 6);
    // Root, intervals above it, start step and length: pitches 60, 64 and 67, sounding together
    // from step 3 for two steps.
    std::vector<Note> chord = Chord(60, {0, 4, 7}, 3, 2);
    ASSERT_EQ(chord.size(), 3u);
    EXPECT_EQ(chord[2].pitch, 67);
    EXPECT_EQ(chord[2].step, 3);
    EXPECT_EQ(chord[2].steps, 2);
}

}  // namespace
