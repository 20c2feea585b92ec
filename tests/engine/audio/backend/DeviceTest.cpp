// What a real device plays, heard through an OpenAL loopback device that mixes only when the
// test pulls samples: gain, pitch, pause, the listener's volume, one-shots and the voice pool.
// And a machine without a device, which runs silent.

#include "tests/engine/audio/AudioTest.h"

#include "engine/audio/backend/OpenAlBackend.h"

using namespace audio_testing;

namespace {

// Render turns seconds into a sample count with this rate and Listen turns counts back into hertz,
// so both must use the same figure. The clips are made at 44100, so the device also has to
// resample them.
constexpr int kDeviceRate = 48000;
constexpr float kToneHz = 440;
constexpr float kToneAmplitude = 0.5f;

struct Heard {
    double rms = 0;
    double hz = 0;  // from zero crossings
};

// Takes one channel of samples and needs at least one, since both results divide by the count. A
// cycle crosses zero twice: half a second of 440 Hz is 24000 samples with about 440 crossings, and
// 440 / 2 * 48000 / 24000 gives 440 again.
Heard Listen(const std::vector<float>& samples) {
    Heard heard;
    int crossings = 0;
    double sum = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        // Zero counts as positive, so a sample that lands exactly on zero is not counted twice and
        // pure silence has no crossings.
        if (i > 0 && (samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    }
    heard.rms = std::sqrt(sum / samples.size());
    heard.hz = crossings / 2.0 * kDeviceRate / samples.size();
    return heard;
}

// A looping one-second 440 Hz tone "tone" and a short one "blip".
class DeviceTest : public AudioTestBase {
protected:
    DeviceTest() {
        std::unique_ptr<OpenAlBackend> backend = OpenAlBackend::OpenLoopback(kDeviceRate, &failure);
        // Taken before the move below empties `backend`. The AudioSystem owns the device from then
        // on, so this pointer is good only while `audio` lives.
        device = backend.get();
        if (backend) Install(std::make_unique<AudioSystem>(std::move(backend)));
        // 440 whole cycles fit in the second, so the loop joins on a zero crossing and adds no
        // click to the measurements.
        ClipLibrary::Add(ToneClip("tone", 1.0, kToneHz, kToneAmplitude, true));
        ClipLibrary::Add(ToneClip("blip", 0.1, 660, kToneAmplitude));
    }
    // The skip has to happen here, before the test body, because the bodies use `device` and
    // `audio` without checking them.
    void SetUp() override {
        if (!device) GTEST_SKIP() << "no loopback device: " << failure;
    }

    // Pulling samples is what moves playback on, so each call also advances the time of every
    // playing voice: 0.25 s is 12000 samples.
    std::vector<float> Render(double seconds) {
        return device->Render(static_cast<int>(seconds * kDeviceRate));
    }
    // A settled stretch: the first few milliseconds of a change are the mixer easing into it.
    Heard ListenFor(double seconds) {
        // These 20 ms count as playing time too, so ListenFor(0.25) moves a source on by 0.27 s.
        Render(0.02);
        return Listen(Render(seconds));
    }

    OpenAlBackend* device = nullptr;
    std::string failure;
};

// The RMS of a sine is its amplitude over the square root of two, here about 0.354.
const double kFullToneRms = kToneAmplitude / std::sqrt(2.0);

struct MixCase {
    const char* name;
    float volume;
    float pitch;
    float listener;
    // The product of the source's volume, the listener's and that of the source's own group, as in
    // 0.5 * 0.5 * 0.5 = 0.125 for AllThreeMultiply.
    double rmsShare;  // of the tone at full volume
    double hz;
    // The player's volumes, and the group of the source.
    float music = 1;
    float effects = 1;
    AudioGroup group = AudioGroup::Effects;
};

class DeviceMixTest : public DeviceTest, public testing::WithParamInterface<MixCase> {};

TEST_P(DeviceMixTest, TheDevicePlaysAtTheVolumeAndPitchSet) {
    const MixCase& c = GetParam();
    AudioListener::SetVolume(c.listener);
    AudioListener::SetGroupVolume(AudioGroup::Music, c.music);
    AudioListener::SetGroupVolume(AudioGroup::Effects, c.effects);
    AudioSource* source = Source("tone", true);
    source->SetGroup(c.group);
    source->SetVolume(c.volume);
    source->SetPitch(c.pitch);
    source->Play();
    Heard heard = ListenFor(0.5);
    // The margin is a share of the full tone, about 0.011, and not of the expected value, so quiet
    // cases get the same absolute room as loud ones.
    EXPECT_NEAR(heard.rms, kFullToneRms * c.rmsShare, kFullToneRms * 0.03);
    EXPECT_NEAR(heard.hz, c.hz, c.hz * 0.02 + 2);
}

// The values follow the field order of MixCase, with music, effects and group left at their
// defaults where a case does not need them. The names become test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceMixTest,
    testing::Values(MixCase{"AsMade", 1, 1, 1, 1, kToneHz},
                    MixCase{"HalfVolumeHalvesTheAmplitude", 0.5f, 1, 1, 0.5, kToneHz},
                    MixCase{"PitchTwoDoublesTheFrequency", 1, 2, 1, 1, 2 * kToneHz},
                    MixCase{"PitchHalfHalvesIt", 1, 0.5f, 1, 1, kToneHz / 2},
                    MixCase{"TheListenerScalesEverything", 1, 1, 0.5f, 0.5, kToneHz},
                    MixCase{"BothVolumesMultiply", 0.5f, 1, 0.5f, 0.25, kToneHz},
                    MixCase{"TheEffectsVolumeScalesAnEffect", 1, 1, 1, 0.5, kToneHz, 1, 0.5f},
                    MixCase{"TheMusicVolumeScalesMusic", 1, 1, 1, 0.25, kToneHz, 0.25f, 1,
                            AudioGroup::Music},
                    MixCase{"TheEffectsVolumeLeavesMusicAlone", 1, 1, 1, 1, kToneHz, 1, 0,
                            AudioGroup::Music},
                    MixCase{"AllThreeMultiply", 0.5f, 1, 0.5f, 0.125, kToneHz, 0.5f, 1,
                            AudioGroup::Music}),
    [](const testing::TestParamInfo<MixCase>& info) { return info.param.name; });

TEST_F(DeviceTest, ChangesWhilePlayingReachTheDevice) {
    AudioSource* source = Source("tone", true);
    source->Play();
    // Later levels are compared with this measured one, so the test checks the changes and not the
    // absolute level.
    double before = ListenFor(0.2).rms;
    source->SetVolume(0.5f);
    EXPECT_NEAR(ListenFor(0.2).rms, before * 0.5, before * 0.03);
    // No Step comes between this and listening: the listener's volume has to reach the device
    // without waiting for a frame.
    AudioListener::SetVolume(0);
    EXPECT_LT(ListenFor(0.2).rms, 1e-4) << "muted";
    AudioListener::SetVolume(1);
    EXPECT_NEAR(ListenFor(0.2).rms, before * 0.5, before * 0.03);
    // The player's effects volume, moved while the sound plays (a slider being dragged), is
    // heard from the next frame.
    AudioListener::SetGroupVolume(AudioGroup::Effects, 0.5f);
    Step();
    // The source is still at 0.5, and the group's 0.5 multiplies it to 0.25 of the first level.
    EXPECT_NEAR(ListenFor(0.2).rms, before * 0.25, before * 0.03);
}

TEST_F(DeviceTest, PauseHoldsTheOffsetAndUnPauseGoesOnFromIt) {
    AudioSource* source = Source("tone", true);
    source->Play();
    Render(0.25);
    EXPECT_NEAR(source->time(), 0.25f, 0.01f);
    source->Pause();
    EXPECT_TRUE(source->isPaused());
    // Compared exactly further down: neither the half second rendered while paused nor three
    // engine frames may move it.
    const float held = source->time();
    EXPECT_LT(Listen(Render(0.5)).rms, 1e-4) << "silent while paused";
    Step(3);
    EXPECT_EQ(source->time(), held);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(ListenFor(0.25).rms, kFullToneRms * 0.9);
    // 0.27 is the 0.02 s that ListenFor lets settle plus the 0.25 s it measures.
    EXPECT_NEAR(source->time(), held + 0.27f, 0.01f);
}

TEST_F(DeviceTest, AClipThatDoesNotLoopEndsOnTheDevice) {
    AudioSource* source = Source("blip");
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(Listen(Render(0.05)).rms, 0.1);
    // With the 0.05 s above this makes 0.15 s, past the end of the 0.1 s clip.
    Render(0.1);
    // The end shows at once, before any frame has run; the voice count is checked only after the
    // Step that follows.
    EXPECT_FALSE(source->isPlaying()) << "the device played it to the end";
    Step();
    EXPECT_EQ(device->voiceCount(), 0);
    EXPECT_LT(Listen(Render(0.1)).rms, 1e-4);
}

TEST_F(DeviceTest, AOneShotSoundsOverTheMainClipWithoutMovingIt) {
    AudioSource* source = Source("tone", true);
    source->Play();
    Render(0.1);
    const float before = source->time();
    source->PlayOneShot("blip");
    // Two tones of different pitch and equal amplitude add in power, to about 1.41 times the RMS
    // of one. The bound of 1.2 lies between one tone and two.
    EXPECT_GT(ListenFor(0.05).rms, kFullToneRms * 1.2) << "both at once";
    EXPECT_NEAR(source->time(), before + 0.07f, 0.01f);
    Render(0.1);
    Step();
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_NEAR(ListenFor(0.1).rms, kFullToneRms, kFullToneRms * 0.03);
}

TEST_F(DeviceTest, AOneShotIsHeardAtTheSourceVolumeTimesItsScale) {
    ClipLibrary::Add(ToneClip("long tone", 1.0, kToneHz, kToneAmplitude));
    AudioSource* source = Source("");
    source->SetVolume(0.5f);
    source->PlayOneShot("long tone", 0.5f);
    // Volume 0.5 times scale 0.5 is 0.25. Raising the volume to 1 must keep the scale, which gives
    // 0.5; the two listens take 0.64 s, so the one-second clip is still sounding.
    EXPECT_NEAR(ListenFor(0.3).rms, kFullToneRms * 0.25, kFullToneRms * 0.02);
    source->SetVolume(1);
    EXPECT_NEAR(ListenFor(0.3).rms, kFullToneRms * 0.5, kFullToneRms * 0.02)
        << "follows the source's volume while it sounds";
}

TEST_F(DeviceTest, ALoopKeepsPlayingAndItsTimeWrapsRoundTheClip) {
    AudioSource* source = Source("tone", true);
    source->Play();
    Render(2.5);
    Step();
    EXPECT_TRUE(source->isPlaying());
    // 2.5 s into a one-second clip is two full rounds and 0.5 s of the third.
    EXPECT_NEAR(source->time(), 0.5f, 0.01f);
}

TEST_F(DeviceTest, VoicesAreGivenBackSoOneShotsNeverRunOut) {
    AudioSource* source = Source("tone");
    // Three times the pool's size, so voices that were not handed back would run out a third of
    // the way through.
    for (int i = 0; i < 3 * OpenAlBackend::kMaxVoices; ++i) {
        source->PlayOneShot("blip");
        ASSERT_EQ(source->oneShotCount(), 1) << "one-shot " << i;
        // Just longer than the 0.1 s clip; the Step then lets the finished one-shot be dropped, so
        // the next round counts one again.
        Render(0.11);
        Step();
    }
    EXPECT_EQ(device->bufferCount(), 1) << "the clip was uploaded once";
}

TEST_F(DeviceTest, MoreVoicesThanThePoolHoldsAreRefusedQuietly) {
    AudioSource* source = Source("tone");
    // Nothing is rendered between the calls, so no one-shot ends and all of them compete for
    // voices at once.
    for (int i = 0; i < OpenAlBackend::kMaxVoices + 5; ++i)
        source->PlayOneShot("blip");
    EXPECT_EQ(source->oneShotCount(), OpenAlBackend::kMaxVoices);
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "no voice left for it";
    // Stop must release the one-shots' voices as well, since Play succeeds right after it with no
    // frame or rendering between.
    source->Stop();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DeviceTest, TheGamesOwnClipsPlayOnTheDevice) {
    AudioSource* source = Source("star");
    source->Play();
    const double length = ClipLibrary::Get("star")->length();
    EXPECT_GT(Listen(Render(length / 2)).rms, 0.05);
    Render(length / 2 + 0.01);
    EXPECT_FALSE(source->isPlaying());
}

// The device holds a built-in clip's samples; the game keeps its length. A length-only clip the
// device was never given has nothing to play.
TEST_F(DeviceTest, TheDeviceKeepsTheSamplesOfTheClipsItIsGiven) {
    std::shared_ptr<const AudioClip> music = audio->Clip("music_menu");
    EXPECT_FALSE(music->holdsSamples());
    EXPECT_EQ(music->sampleCount(), ClipLibrary::Synthesize("music_menu")->sampleCount());
    EXPECT_EQ(audio->Clip("music_menu"), music) << "given once";
    EXPECT_EQ(device->bufferCount(), 1);

    AudioSource* source = Source("music_menu", true);
    source->Play();
    EXPECT_GT(ListenFor(0.5).rms, 0.02);
    // Together with the 0.52 s already heard this passes the end of the clip, so a voice that did
    // not loop would have finished.
    Render(music->length());
    Step();
    EXPECT_TRUE(source->isPlaying()) << "loops on the device";
    EXPECT_TRUE(audio->Clip("tone")->holdsSamples()) << "the game's own clips stay whole";

    auto lengthOnly = std::make_shared<const AudioClip>(AudioClip::LengthOnly("mute", 8000, 800));
    // Zero is the voice id that means nothing was started; the one voice counted next is the music
    // loop.
    EXPECT_EQ(audio->Play(lengthOnly, VoiceSettings{}), 0u) << "nothing to play";
    EXPECT_EQ(device->voiceCount(), 1);
}

TEST(NoDeviceTest, AMachineWithoutASoundDeviceRunsSilentWithOneInfoLine) {
    Engine engine;
    CaptureLogSink log;
    std::unique_ptr<AudioSystem> audio = AudioSystem::MakeOpenAl("Skylark test: no such device");
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->audible());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Contains("the game runs silent")) << testing::PrintToString(log.Lines());

    engine.AddModule(*audio);
    RegisterAudioTypes(engine.types());
    ClipLibrary::Add(ToneClip("blip", 0.25));
    auto* source = engine.world().CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip("blip");
    source->Play();
    // Ten frames are about 0.17 s, short of the clip's 0.25 s; the next ten bring it to about 0.33
    // s, past the end.
    for (int i = 0; i < 10; ++i)
        engine.Frame(1.0 / 60);
    EXPECT_TRUE(source->isPlaying()) << "timed as a device would";
    for (int i = 0; i < 10; ++i)
        engine.Frame(1.0 / 60);
    EXPECT_FALSE(source->isPlaying());
    // The source has to go while the audio system still stands, and the module has to leave the
    // engine before `audio`, declared later, is destroyed first.
    engine.world().UnloadObjectsOf(engine.world().activeScene());
    engine.RemoveModule(*audio);
}

}  // namespace
