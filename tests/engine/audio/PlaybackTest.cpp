// A source's playback through the frame loop on the silent backend: what plays, for how long,
// and what pause, resume, stop and one-shots do to it.

#include "tests/engine/audio/AudioTest.h"

#include "engine/core/Time.h"

using namespace audio_testing;

namespace {

// Plays AudioSource objects through simulated frames and reads back their state, their position
// and the number of voices the silent backend holds. A typical test makes a source, plays it, then
// checks shortly before and shortly after the moment something should change, so a frame of
// rounding cannot decide the result. The engine, audio system, backend and log are shared through
// the fixture, and the tests on listener volume and engine lifetime replace some of them to see
// what carries over. The frame length here sets the tolerance for positions.
constexpr double kFrame = 1.0 / 60.0;

struct EndCase {
    const char* name;
    float pitch;
    float timeScale;
    bool loop;
    // Real time, not clip position: at pitch 2 a value of 0.47 s means a position of about 0.94.
    double stillPlayingAt;  // seconds after Play
    // Counted from Play as well, so the test steps only the difference between the two times.
    double overBy;          // negative: it never ends
};

class ClipEndTest : public AudioTest, public testing::WithParamInterface<EndCase> {};

// The one-second clip lasts 1 s of real time divided by its pitch, whatever the time scale.
TEST_P(ClipEndTest, AClipPlaysItsLengthInRealTimeOverItsPitch) {
    const EndCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    AudioSource* source = Source("second", c.loop);
    source->SetPitch(c.pitch);
    source->Play();

    StepSeconds(c.stillPlayingAt);
    EXPECT_TRUE(source->isPlaying());
    // A looping position wraps at the clip's one second: 2.5 s at pitch 3 covers 7.5 s of sound,
    // which leaves 0.5. The tolerance is two frames of playback, and it grows with the pitch
    // because each frame then covers more of the clip.
    EXPECT_NEAR(source->time(),
                c.loop ? std::fmod(c.stillPlayingAt * c.pitch, 1.0) : c.stillPlayingAt * c.pitch,
                2 * kFrame * c.pitch);
    if (c.overBy < 0) {
        StepSeconds(30);
        EXPECT_TRUE(source->isPlaying()) << "a loop never ends";
        // Thirty more seconds are many times the clip's length, so a position that was not wrapped
        // would show here.
        EXPECT_LT(source->time(), 1.0f);
        return;
    }
    StepSeconds(c.overBy - c.stillPlayingAt);
    EXPECT_FALSE(source->isPlaying());
    // The position goes back to exactly zero at the end and does not rest at the clip's length.
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(silent->voiceCount(), 0) << "the finished voice is let go";
}

// Each pair of times brackets one second over the pitch: 0.47 and 0.53 around 0.5 at double speed,
// 1.95 and 2.05 around 2 at half speed. The slow-motion and paused cases use the same times as the
// normal one, so they fail if playback follows scaled time.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipEndTest,
    testing::Values(EndCase{"Normal", 1, 1, false, 0.95, 1.05},
                    EndCase{"TwiceTheSpeed", 2, 1, false, 0.47, 0.53},
                    EndCase{"HalfTheSpeed", 0.5f, 1, false, 1.95, 2.05},
                    EndCase{"SlowMotionDoesNotStretchIt", 1, 0.25f, false, 0.95, 1.05},
                    EndCase{"APausedGameDoesNotHoldIt", 1, 0, false, 0.95, 1.05},
                    EndCase{"Loop", 1, 1, true, 2.5, -1}, EndCase{"FastLoop", 3, 1, true, 2.5, -1}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// With no device nothing needs a built-in clip's samples: the music plays for its length and
// the run keeps none of it.
TEST_F(AudioTest, ASilentRunTimesTheMusicWithoutHoldingItsSamples) {
    AudioSource* music = Source("music_gameplay");
    music->Play();
    std::shared_ptr<const AudioClip> played = audio->Clip("music_gameplay");
    EXPECT_FALSE(played->holdsSamples());
    EXPECT_TRUE(played->samples().empty());
    // The count is compared with a freshly synthesised copy, since the clip must still know its
    // length although its sample buffer is empty.
    EXPECT_EQ(played->sampleCount(), ClipLibrary::Synthesize("music_gameplay")->sampleCount());
    EXPECT_TRUE(played->loopable());

    // Stops 0.1 s short of the end, and the next 0.2 s lands 0.1 s past it.
    StepSeconds(played->length() - 0.1);
    EXPECT_TRUE(music->isPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(music->isPlaying()) << "over at the end of the measured length";
    EXPECT_TRUE(audio->Clip("second")->holdsSamples()) << "the game's own clips stay whole";
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseCarriesOn) {
    AudioSource* source = Source("second");
    source->Play();
    StepSeconds(0.3);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    const float held = source->time();
    // Time moves in whole frames, so the first reading needs a tolerance. Later readings during
    // the pause must equal it exactly.
    EXPECT_NEAR(held, 0.3f, 0.02f);

    // Twice the clip's length, so a pause that still counted time would have ended it.
    StepSeconds(2);
    EXPECT_TRUE(source->isPaused()) << "a paused clip never runs out";
    EXPECT_EQ(source->time(), held);

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // 0.3 s before the pause and 0.6 s after make 0.9 s, still inside the clip. The 0.2 s that
    // follow bring it to 1.1 s.
    StepSeconds(0.6);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), held + 0.6f, 0.02f);
    StepSeconds(0.2);
    EXPECT_FALSE(source->isPlaying()) << "the rest of the clip, then it is over";
}

TEST_F(AudioTest, PauseAndUnPauseOfASourceThatNeverPlayedChangeNothing) {
    AudioSource* source = Source("second");
    // With no voice to hold, Pause must not leave a paused state behind, and UnPause must not act
    // as a first Play.
    source->Pause();
    source->UnPause();
    Step(5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
    EXPECT_EQ(silent->voiceCount(), 0);
}

TEST_F(AudioTest, StopEndsTheClipAndPlayStartsItAgainFromTheTop) {
    AudioSource* source = Source("second");
    source->Play();
    StepSeconds(0.5);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // Stop forgets the position and leaves nothing to resume, so only Play can start the clip
    // again.
    source->UnPause();
    EXPECT_FALSE(source->isPlaying()) << "a stopped clip does not resume";

    source->Play();
    StepSeconds(0.5);
    source->Play();  // playing again restarts it
    EXPECT_EQ(source->time(), 0.0f);
    // Without the restart the clip would be at 1.3 s and over. The single voice shows that the
    // second Play replaced the first sound and did not add another on top.
    StepSeconds(0.8);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(silent->voiceCount(), 1);
}

TEST_F(AudioTest, PlayWhilePausedStartsOver) {
    AudioSource* source = Source("second");
    source->Play();
    StepSeconds(0.5);
    source->Pause();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.2);
    // A Play that merely resumed would be near 0.7 here.
    EXPECT_NEAR(source->time(), 0.2f, 0.02f);
}

TEST_F(AudioTest, AOneShotPlaysOverTheMainClipWithoutTouchingIt) {
    AudioSource* source = Source("second");
    source->Play();
    StepSeconds(0.2);
    const float before = source->time();
    source->PlayOneShot("blip", 0.5f);
    source->PlayOneShot("blip");
    // No frame has passed since the reading, so the position must match exactly.
    EXPECT_EQ(source->time(), before);
    EXPECT_EQ(source->oneShotCount(), 2);
    EXPECT_EQ(source->clip(), "second");

    // Longer than the quarter-second blip, while the main clip is only at about 0.5 s.
    StepSeconds(0.3);
    EXPECT_EQ(source->oneShotCount(), 0) << "each one-shot lasts its own clip";
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), before + 0.3f, 0.02f);
}

TEST_F(AudioTest, AOneShotOnAQuietSourceIsNotTheSourcePlaying) {
    AudioSource* source = Source("second");
    source->PlayOneShot("blip");
    EXPECT_FALSE(source->isPlaying()) << "callers that play only when quiet still play";
    EXPECT_EQ(source->oneShotCount(), 1);
    source->Play();
    EXPECT_EQ(source->oneShotCount(), 1) << "Play does not cut a one-shot short";
}

TEST_F(AudioTest, PauseHoldsOneShotsTooAndStopEndsThem) {
    AudioSource* source = Source("second");
    source->Play();
    source->PlayOneShot("blip");
    source->Pause();
    // Four times the length of the blip, so the one-shot is still counted only because the pause
    // holds it.
    StepSeconds(1);
    EXPECT_EQ(source->oneShotCount(), 1);
    // Resumed first, so that Stop has to end a running clip and a running one-shot together.
    source->UnPause();
    source->Stop();
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_EQ(silent->voiceCount(), 0);
}

TEST_F(AudioTest, ChangesToAPlayingSourceReachItsSound) {
    AudioSource* source = Source("second");
    source->Play();
    source->SetVolume(0.25f);
    source->SetPitch(2);
    StepSeconds(0.25);
    // A quarter second at pitch 2 gives 0.5. The tolerance is double that of the tests at normal
    // pitch, because a frame of error covers twice as much sound.
    EXPECT_NEAR(source->time(), 0.5f, 0.04f);
    source->SetLoop(true);
    // Another second at pitch 2 runs well past the end, so the source survives only if the new
    // loop setting reached the voice already playing.
    StepSeconds(1);
    EXPECT_TRUE(source->isPlaying()) << "looping set while it plays keeps it going";
}

TEST_F(AudioTest, FieldsWrittenByNameWhilePlayingAreTakenUpTheNextFrame) {
    AudioSource* source = Source("second");
    source->Play();
    const TypeInfo* type = engine->types().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    // The field setter needs a context for looking up object references. A number holds none, so
    // this one resolves everything to null.
    struct NoReferences : ReadContext {
        GameObject* ResolveObject(const Json&) override { return nullptr; }
    } context;
    // Writes through the type's field and not through SetPitch, so the source has to notice the
    // change by itself while frames run. At pitch 2 the clip ends at about 0.5 s, between the
    // checks at 0.45 and 0.55; at pitch 1 it would still be playing at the second check.
    type->FindField("pitch")->set(*source, 2.0f, context);
    StepSeconds(0.45);
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.1);
    EXPECT_FALSE(source->isPlaying()) << "the pitch written into the field was applied";
}

TEST_F(AudioTest, OutOfRangeSettingsAreClamped) {
    AudioSource* source = Source("second");
    source->SetVolume(3);
    source->SetPitch(-2);
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(source->pitch(), 0.0f);
    source->SetPitch(10);
    EXPECT_EQ(source->pitch(), 3.0f);
    // NaN compares false with both limits, so an ordinary clamp would let it through. It has to
    // come out as silence.
    source->SetVolume(std::nanf(""));
    EXPECT_EQ(source->volume(), 0.0f);
}

TEST_F(AudioTest, ChangingTheClipKeepsTheOnePlayingAndPlaysTheNewOneNextTime) {
    AudioSource* source = Source("second");
    source->Play();
    StepSeconds(0.5);
    source->SetClip("blip");
    EXPECT_TRUE(source->isPlaying());
    // At 0.8 s the blip would long be over, so the old clip must still be the one sounding. The
    // next 0.3 s take it past its end before Play picks up the new name.
    StepSeconds(0.3);
    EXPECT_TRUE(source->isPlaying()) << "still the one-second clip";
    StepSeconds(0.3);
    source->Play();
    StepSeconds(0.3);
    EXPECT_FALSE(source->isPlaying()) << "the quarter-second clip this time";
}

TEST_F(AudioTest, DeactivatingTheObjectStopsItsSoundsAndPlayIsRefusedUntilItIsBack) {
    // Looping, so the sound cannot have ended by itself when the checks find it gone.
    AudioSource* source = Source("second", true);
    source->Play();
    source->PlayOneShot("blip");
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(silent->voiceCount(), 0);

    source->Play();
    source->PlayOneShot("blip");
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(silent->voiceCount(), 0);
    // The refusal is written to the log, but not as an error.
    EXPECT_TRUE(log.Contains("AudioSource on \"Speaker\": cannot play while disabled."));
    EXPECT_TRUE(log.Errors().empty());

    // Turned off before the object comes back, because enabling would otherwise start the clip and
    // hide whether the refused Play had been remembered.
    source->SetPlayOnAwake(false);
    source->gameObject().SetActive(true);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    GameObject* object = Create("Music");
    // Inactive while the component is added, so the clip name is in place before the source is
    // first enabled.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip("second");
    EXPECT_TRUE(source->playOnAwake()) << "on by default";
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, DestroyingAPlayingSourceLetsGoOfItsVoices) {
    AudioSource* source = Source("second", true);
    source->Play();
    source->PlayOneShot("blip");
    // One voice for the looping clip and one for the one-shot; both must go with the object.
    EXPECT_EQ(silent->voiceCount(), 2);
    World::Current().Destroy(&source->gameObject());
    Step();
    EXPECT_EQ(silent->voiceCount(), 0);
}

TEST_F(AudioTest, AnUnknownClipIsOneErrorNamingTheObjectAndTheClip) {
    AudioSource* source = Source("no_such_clip", false, "Radio");
    source->Play();
    // Three attempts at the same missing clip, one of them a one-shot, must give a single error.
    // The whole list is compared below, so a repeat would fail.
    source->Play();
    source->PlayOneShot("no_such_clip");
    Step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"AudioSource on \"Radio\": there is no audio clip named "
                                       "\"no_such_clip\"."});
}

TEST_F(AudioTest, AnEmptyClipPlaysNothingAndSaysNothing) {
    // An empty name means that no clip was chosen, which is not a mistake, unlike a name that is
    // not found.
    AudioSource* source = Source("");
    source->Play();
    source->PlayOneShot("");
    Step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(silent->voiceCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioTest, TheListenerVolumeScalesEverythingAndIsClamped) {
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(0.3f);
    AudioListener::SetVolume(0);
    // No frame is stepped between setting the volume and reading the gain, so the change must go
    // straight to the backend.
    EXPECT_EQ(silent->listenerGain(), 0.0f) << "muting takes effect at once";
    AudioListener::SetVolume(1);
    EXPECT_EQ(AudioListener::volume(), 1.0f) << "back to full, whatever it was before";
    EXPECT_EQ(silent->listenerGain(), 1.0f);
    AudioListener::SetVolume(4);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(-1);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(AudioTest, EveryEngineStartsAtFullVolumeAndLeavesNothingBehind) {
    AudioListener::SetVolume(0);
    // The log outlives the engine, so errors raised during shutdown can still be read from it.
    engine.reset();
    EXPECT_TRUE(log.Errors().empty()) << "a muted game is not a leftover";
    engine = std::make_unique<Engine>();
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(ClipLibrary::Has("second")) << "added clips belonged to the last engine";
}

TEST_F(AudioTest, AListenerVolumeSetBeforeTheAudioSystemExistsReachesIt) {
    // Taken out of the engine before it is destroyed, so the engine does not keep a module that is
    // gone.
    engine->RemoveModule(*audio);
    audio.reset();
    AudioListener::SetVolume(0.4f);
    audio = AudioSystem::MakeNull();
    // The new system is never added to the engine and no frame runs, so it must have taken the
    // volume over while it was being made.
    EXPECT_FLOAT_EQ(audio->backend().listenerGain(), 0.4f);
}

}  // namespace
