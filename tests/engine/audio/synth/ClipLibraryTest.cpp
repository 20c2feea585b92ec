// The game's synthesised clips: all there under the names scenes use, audible, never clipping,
// free of clicks at their edges and seams, and the same on every run.

#include "tests/engine/audio/AudioTest.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace audio_testing;

namespace {

// Kept by hand apart from the library, so a clip whose loopable flag changes by mistake fails
// against this list.
const std::vector<std::string> kLoops = {"engine_hum", "drone_hum", "music_menu",
                                         "music_gameplay"};

bool IsLoop(const std::string& name) {
    return std::find(kLoops.begin(), kLoops.end(), name) != kLoops.end();
}

double Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float value : samples)
        sum += static_cast<double>(value) * value;
    // The lower limit of one makes an empty clip give 0 instead of dividing zero by zero.
    return std::sqrt(sum / std::max<size_t>(samples.size(), 1));
}

TEST(ClipNamesTest, TheLibraryHoldsEveryClipTheGameAsksFor) {
    // ElementsAre checks order as well as content, so a new clip must be entered here at the same
    // place as in the library.
    EXPECT_THAT(
        ClipLibrary::BuiltInNames(),
        testing::ElementsAre("engine_hum", "drone_hum", "star", "diamond", "hit", "crash", "bounds_reset",
                             "low_fuel", "level_fail", "revive", "button_click", "unlock", "locked",
                             "start", "music_menu", "music_gameplay"));
    for (const std::string& name : ClipLibrary::BuiltInNames()) {
        EXPECT_TRUE(ClipLibrary::Has(name)) << name;
        EXPECT_FALSE(ClipLibrary::Describe(name).empty()) << name;
    }
    EXPECT_FALSE(ClipLibrary::Has("Star")) << "names are exact";
    EXPECT_EQ(ClipLibrary::Get("nope"), nullptr);
    EXPECT_EQ(ClipLibrary::Synthesize("nope"), nullptr);
}

class BuiltInClipTest : public testing::TestWithParam<std::string> {
protected:
    // Fetched on first use and then held, so the reference stays valid for the whole test and its
    // address can be compared with a later Get.
    const AudioClip& clip() {
        if (!clip_) clip_ = ClipLibrary::Get(GetParam());
        return *clip_;
    }

private:
    std::shared_ptr<const AudioClip> clip_;
};

TEST_P(BuiltInClipTest, IsAudibleAndNeverClips) {
    const AudioClip& made = clip();
    EXPECT_EQ(made.name(), GetParam());
    EXPECT_EQ(made.sampleRate(), 44100);
    EXPECT_GT(made.length(), 0.02);
    EXPECT_LT(made.length(), IsLoop(GetParam()) ? 30.0 : 2.5);
    float peak = 0;
    for (float value : made.samples()) {
        // Checked before the peak, because std::max(peak, NaN) keeps the old peak and would let a
        // NaN through unseen.
        ASSERT_TRUE(std::isfinite(value));
        peak = std::max(peak, std::abs(value));
    }
    EXPECT_LE(peak, 0.95f) << "headroom below full scale";
    EXPECT_GE(peak, 0.5f) << "loud enough to hear";
    EXPECT_GT(Rms(made.samples()), 0.05);
    EXPECT_EQ(made.loopable(), IsLoop(GetParam()));
}

TEST_P(BuiltInClipTest, StartsAndEndsNearZeroSoThatItDoesNotClick) {
    const std::vector<float>& samples = clip().samples();
    EXPECT_LT(std::abs(samples.front()), 0.01f);
    EXPECT_LT(std::abs(samples.back()), 0.05f);
    if (clip().loopable()) {
        // Where the loop joins, the step from the last sample to the first is no bigger than
        // the steps that follow it.
        float seam = std::abs(samples.front() - samples.back());
        // The first step inside the clip sets the scale for the seam: with a step of 0.004, a seam
        // of up to 0.009 passes. The added 0.001 leaves room for clips that begin almost flat.
        float next = std::abs(samples[1] - samples[0]);
        EXPECT_LE(seam, next * 2 + 0.001f);
    }
}

TEST_P(BuiltInClipTest, ComesOutTheSameEveryTimeAndIsMadeOnce) {
    // Synthesize makes a new clip where Get returns the cached one, so this compares two separate
    // runs sample for sample.
    std::shared_ptr<AudioClip> again = ClipLibrary::Synthesize(GetParam());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->samples() == clip().samples());
    EXPECT_EQ(ClipLibrary::Get(GetParam()).get(), &clip()) << "cached";
}

// A run with no sound device takes the length each recipe declares instead of synthesising.
TEST_P(BuiltInClipTest, DeclaresTheLengthItIsMadeAt) {
    std::shared_ptr<const AudioClip> timed = ClipLibrary::GetLengthOnly(GetParam());
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->sampleCount(), clip().sampleCount());
    EXPECT_EQ(timed->sampleRate(), clip().sampleRate());
    EXPECT_EQ(timed->loopable(), clip().loopable());
    EXPECT_FALSE(timed->holdsSamples());
}

// The cases come from the library itself, so a clip added there is put through all of these tests
// without a change here.
INSTANTIATE_TEST_SUITE_P(All, BuiltInClipTest, testing::ValuesIn(ClipLibrary::BuiltInNames()));

TEST(AddedClipTest, AGamesOwnClipIsFoundUntilTheEngineEnds) {
    {
        // The inner scope ends this engine before the next one starts, and with it go the added
        // clips.
        Engine engine;
        ClipLibrary::Add(ToneClip("beacon", 0.5));
        ClipLibrary::Add(ToneClip("star", 0.1));
        EXPECT_TRUE(ClipLibrary::Has("beacon"));
        EXPECT_NEAR(ClipLibrary::Get("star")->length(), 0.1, 1e-9) << "hides the built-in one";
    }
    Engine next;
    EXPECT_FALSE(ClipLibrary::Has("beacon"));
    // The built-in clip is longer than the 0.1 s one that hid it, which shows that it is back.
    EXPECT_GT(ClipLibrary::Get("star")->length(), 0.1);
}

TEST(AudioClipTest, SixteenBitSamplesRoundTrip) {
    // Full scale is 32767 on both sides, so -32767 reads as exactly -1.
    AudioClip clip = AudioClip::FromPcm16("pcm", 8000, {0, 16384, -32767, 32767, -100});
    EXPECT_EQ(clip.sampleCount(), 5);
    EXPECT_DOUBLE_EQ(clip.length(), 5.0 / 8000);
    EXPECT_EQ(clip.pcm16(), (std::vector<int16_t>{0, 16384, -32767, 32767, -100}));
    EXPECT_FLOAT_EQ(clip.samples()[2], -1.0f);
    AudioClip loud("loud", 8000, {2.0f, -3.0f, 0.5f});
    // Values beyond full scale are clamped instead of wrapping round, and 0.5 * 32767 = 16383.5
    // rounds to 16384.
    EXPECT_EQ(loud.pcm16(), (std::vector<int16_t>{32767, -32767, 16384}));
    EXPECT_TRUE(loud.holdsSamples());
}

TEST(AudioClipTest, ALengthOnlyClipHasALengthAndNoSamples) {
    AudioClip clip = AudioClip::LengthOnly("timed", 8000, 400, true);
    EXPECT_EQ(clip.sampleCount(), 400);
    EXPECT_DOUBLE_EQ(clip.length(), 0.05);
    EXPECT_TRUE(clip.loopable());
    EXPECT_FALSE(clip.holdsSamples());
    EXPECT_TRUE(clip.samples().empty());
    // With a declared count of zero, having no samples is the whole clip, so it does not count as
    // length-only.
    EXPECT_TRUE(AudioClip::LengthOnly("empty", 8000, 0).holdsSamples()) << "nothing is missing";
}

}  // namespace
