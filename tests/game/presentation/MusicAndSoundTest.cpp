// The game's sound through the frame loop, on the silent backend (playback timed in real
// time): the menu and gameplay tracks over Play, take-off, a revive and the pause; the level's
// one-shot sounds; the click of buttons and toggles and the mute buttons.

#include "tests/game/presentation/SoundScene.h"
#include "tests/support/GameTest.h"

#include "game/core/MainManager.h"
#include "game/core/UIEventsPublisher.h"
#include "game/level/FuelController.h"
#include "game/level/PauseController.h"
#include "game/level/RevivePermissionProvider.h"
#include "game/level/TakeOffPublisher.h"
#include "game/presentation/MusicController.h"
#include "game/presentation/SfxController.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/synth/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

using engine::AudioSource;
using engine::GameObject;
using engine::Json;
using Skylark::RevivePermissionProvider;

namespace {

// The two levels differ from each other and from 1, so a check that a track got its volume back
// cannot pass on full volume or on the other track's level.
constexpr float kMenuVolume = 0.8f, kGameplayVolume = 0.6f;

using testing_support::Object;
using testing_support::Track;

class SoundTest : public testing_support::GameTest {
protected:
    // Wraps the objects into a whole scene, loads it from text and runs one frame, so the checks
    // that follow see the scene after its components have had a frame to start in.
    void Load(const Json& objects) {
        LoadSceneText(Json{{"objects", objects}}.dump());
        Step();
    }
    // Returns the first object of that name, or null. An object already marked for destruction is
    // passed over, since it can still be in the world's list. Source() uses the result without a
    // null check, so the name given there must exist in the scene.
    GameObject* Named(const std::string& name) {
        for (const auto& object : engine().world().objects())
            if (object->name() == name && !object->IsDestroyRequested()) return object.get();
        return nullptr;
    }
    AudioSource* Source(const std::string& name) {
        return Named(name)->GetComponent<AudioSource>();
    }
    // Read from the clip library, so that the waits below follow the length of the clip itself and
    // need no change when a clip does.
    static double ClipLength(const std::string& clip) {
        return engine::ClipLibrary::Get(clip)->length();
    }
};

// --- Music ---

struct MusicOptions {
    bool changeMusicOnTakeOff = true;
    // Multiplies the pace of the menu fade: at 1 the track stops after about 9.4 s, at 2 after
    // about 4.7 s.
    float menuMusicFadeOutSpeed = 1;
    bool controllerEnabled = true;
    // When false, the controller gets no references to its tracks, while both track objects stay
    // in the scene.
    bool tracks = true;
};

class MusicControllerTest : public SoundTest {
protected:
    // The music controller comes before its tracks in the scene, as it may in any level. The
    // revive provider is off, so that only the test grants revives.
    void LoadLevel(const MusicOptions& options = {}) {
        Json music = {{"type", "MusicController"},
                      {"enabled", options.controllerEnabled},
                      {"changeMusicOnTakeOff", options.changeMusicOnTakeOff},
                      {"menuMusicFadeOutSpeed", options.menuMusicFadeOutSpeed}};
        if (options.tracks) {
            // These are the ids of the two Track objects below; the numbers must be changed in
            // both places together.
            music["menu"] = 10;
            music["gameplay"] = 11;
        }
        Load(Json::array(
            {Object(1, "LevelScripts",
                    Json::array({{{"type", "PauseController"}},
                                 {{"type", "UIEventsPublisher"}},
                                 {{"type", "RevivePermissionProvider"}, {"enabled", false}}})),
             Object(2, "Music", Json::array({music})),
             Track(10, "Menu Music", "music_menu", kMenuVolume),
             Track(11, "Gameplay Music", "music_gameplay", kGameplayVolume),
             Object(3, "Aircraft", Json::array({{{"type", "TakeOffPublisher"}}}))}));
        revive = engine::FindObjectOfType<RevivePermissionProvider>(true);
        pause = engine::FindObjectOfType<Skylark::PauseController>();
    }
    AudioSource* menu() { return Source("Menu Music"); }
    AudioSource* gameplay() { return Source("Gameplay Music"); }
    // Raises the Play event directly, as this scene has no button to press.
    void PressPlay() { engine::FindObjectOfType<UIEventsPublisher>()->PublishPlay(); }
    // Take-off comes 1 s into the level, the gameplay track half a second later.
    void FlyAway() { StepUntilGameTime(1.6); }
    // The share of the volume left `since` seconds into a fade that runs at `rate` per second,
    // along a smoothstep curve. One second into the two-second revive fade, Faded(1, 0.5f) takes
    // the curve at 0.5, where it is 0.5, so half the volume is left.
    static float Faded(float since, float rate) {
        return 1 - engine::Mathf::SmoothStep01(since * rate);
    }

    // Both pointers are null until LoadLevel has run, so each test calls it first.
    RevivePermissionProvider* revive = nullptr;
    Skylark::PauseController* pause = nullptr;
};

TEST_F(MusicControllerTest, TheMenuTrackPlaysFromTheStart) {
    LoadLevel();
    EXPECT_TRUE(menu()->isPlaying());
    EXPECT_FLOAT_EQ(menu()->volume(), kMenuVolume);
    EXPECT_FALSE(gameplay()->isPlaying());
    EXPECT_TRUE(log.Errors().empty());
}

struct TimeScaleCase {
    const char* name;
    float timeScale;
};

class MenuFadeTest : public MusicControllerTest,
                     public testing::WithParamInterface<TimeScaleCase> {};

// Ten seconds in full; stopped at 1 % of its volume, after about 9.4 s, and given its volume
// back. It runs in real time, so the same with the game paused.
TEST_P(MenuFadeTest, PlayFadesTheMenuTrackOutOverAboutNinePointFourSeconds) {
    LoadLevel();
    // Set after loading, because LoadLevel runs a frame of its own. At scale 0 game time stands
    // still and take-off never comes, but StepSeconds counts real seconds and still moves the fade
    // on.
    engine::Time::SetTimeScale(GetParam().timeScale);
    PressPlay();
    StepSeconds(5);
    // Halfway through ten seconds the smoothstep is at 0.5. It is steepest there, losing about
    // 0.12 of volume a second, so the tolerance of 0.01 allows about 0.08 s.
    EXPECT_NEAR(menu()->volume(), kMenuVolume * 0.5f, 0.01f);
    // At 9.3 s the curve leaves about 1.4 % of the volume, which is under the 2 % checked here but
    // still above the 1 % at which the track stops. At 9.5 s it would leave about 0.7 %, so the
    // stop falls between the two checks.
    StepSeconds(4.3);  // 9.3 s
    EXPECT_TRUE(menu()->isPlaying());
    EXPECT_LT(menu()->volume(), kMenuVolume * 0.02f);
    StepSeconds(0.2);  // 9.5 s
    EXPECT_FALSE(menu()->isPlaying());
    // The volume comes back only with the track stopped, so the jump from 1 % to full is not
    // heard.
    EXPECT_FLOAT_EQ(menu()->volume(), kMenuVolume);
}

// The last argument makes the case's name the end of the test's name. GoogleTest needs these names
// to be unique and made of letters and digits, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(TimeScales, MenuFadeTest,
                         testing::Values(TimeScaleCase{"Running", 1}, TimeScaleCase{"Paused", 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MusicControllerTest, ATwiceAsFastMenuFadeEndsInHalfTheTime) {
    LoadLevel({.menuMusicFadeOutSpeed = 2});
    PressPlay();
    // At double speed 4.6 s stands for 9.2 s of the normal fade, with about 1.8 % of the volume
    // left, and 4.8 s stands for 9.6 s, with about 0.5 % left. The 1 % stop lies between them.
    StepSeconds(4.6);
    EXPECT_TRUE(menu()->isPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(menu()->isPlaying());
}

TEST_F(MusicControllerTest, TheGameplayTrackStartsHalfASecondAfterTakeOff) {
    LoadLevel();
    // Take-off at 1 s plus the half second gives 1.5 s; the two checks stand 0.05 s to either side
    // of it.
    StepUntilGameTime(1.45);
    EXPECT_FALSE(gameplay()->isPlaying());
    StepUntilGameTime(1.55);
    EXPECT_TRUE(gameplay()->isPlaying());
    EXPECT_FLOAT_EQ(gameplay()->volume(), kGameplayVolume);
}

// While the video of a revive runs (game time stopped by the fail menu) the gameplay track
// fades out over two seconds and is paused at about 1.9 s, its volume given back.
TEST_F(MusicControllerTest, AReviveRequestFadesTheGameplayTrackOutAndPausesIt) {
    LoadLevel();
    FlyAway();
    // With game time stopped, the fade can only advance if it counts real time, which is what the
    // steps below measure.
    engine::Time::SetTimeScale(0);
    revive->RequestRevive();
    StepSeconds(1);
    // The volume falls by about 0.45 a second at this point, so 1e-3 allows only some 2 ms: the
    // fade has to be counted from the request itself, and a start one frame of 1/60 s late would
    // already be off by 0.0075.
    EXPECT_NEAR(gameplay()->volume(), kGameplayVolume * 0.5f, 1e-3);
    // At 1.85 s about 1.6 % of the volume is left and the track still plays; at 1.95 s it would be
    // about 0.2 %, past the 1 % at which the fade ends.
    StepSeconds(0.85);
    EXPECT_TRUE(gameplay()->isPlaying());
    StepSeconds(0.1);
    EXPECT_FALSE(gameplay()->isPlaying());
    // Paused and not stopped, so the track keeps its position for the grant that may follow.
    EXPECT_TRUE(gameplay()->isPaused());
    EXPECT_FLOAT_EQ(gameplay()->volume(), kGameplayVolume);
}

// Granted a second after the request, the fade stops halfway and the track plays on there.
TEST_F(MusicControllerTest, AReviveGrantedAfterOneSecondLeavesTheTrackAtHalfVolume) {
    LoadLevel();
    FlyAway();
    revive->RequestRevive();
    StepSeconds(1);
    // No frame is stepped between the grant and the checks, so the grant has to act inside the
    // call.
    revive->GrantRevive();
    EXPECT_NEAR(gameplay()->volume(), kGameplayVolume * Faded(1, 0.5f), 1e-3);
    EXPECT_NEAR(gameplay()->volume(), kGameplayVolume * 0.5f, 1e-3);
    EXPECT_TRUE(gameplay()->isPlaying());
    // Had the fade gone on, it would have paused the track about 0.9 s into this wait. The
    // unchanged volume shows that the grant really ended it.
    StepSeconds(2);
    EXPECT_NEAR(gameplay()->volume(), kGameplayVolume * 0.5f, 1e-3);
    EXPECT_TRUE(gameplay()->isPlaying());
}

TEST_F(MusicControllerTest, AReviveGrantedAfterTheFadePlaysTheTrackAgain) {
    LoadLevel();
    FlyAway();
    revive->RequestRevive();
    // Well past the 1.9 s at which the fade pauses the track, so the grant meets a paused track
    // and not a running fade.
    StepSeconds(2.5);
    ASSERT_TRUE(gameplay()->isPaused());
    revive->GrantRevive();
    EXPECT_TRUE(gameplay()->isPlaying());
    EXPECT_FLOAT_EQ(gameplay()->volume(), kGameplayVolume);
}

TEST_F(MusicControllerTest, ThePausePausesBothTracksAndTheResumeResumesThem) {
    LoadLevel();
    FlyAway();
    // Play was never pressed, so the menu track is still going when the gameplay track joins it,
    // and the pause has two playing tracks to hold.
    ASSERT_TRUE(menu()->isPlaying());
    ASSERT_TRUE(gameplay()->isPlaying());
    pause->Pause();
    EXPECT_TRUE(menu()->isPaused());
    EXPECT_TRUE(gameplay()->isPaused());
    // The position is what tells a true pause from a mute: it must stand still for the whole
    // second and then go on from the same place.
    float heldAt = gameplay()->time();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(gameplay()->time(), heldAt);
    pause->Unpause();
    EXPECT_TRUE(menu()->isPlaying());
    EXPECT_TRUE(gameplay()->isPlaying());
    StepSeconds(0.5);
    EXPECT_NEAR(gameplay()->time(), heldAt + 0.5f, 0.02f);
}

// Before take-off the gameplay track was never started: the resume leaves it silent.
TEST_F(MusicControllerTest, ResumingLeavesATrackThatNeverStartedSilent) {
    LoadLevel();
    pause->Pause();
    pause->Unpause();
    EXPECT_TRUE(menu()->isPlaying());
    EXPECT_FALSE(gameplay()->isPlaying());
    EXPECT_FALSE(gameplay()->isPaused());
}

// The end popup's pause, carried out by the pause controller, pauses the music too.
TEST_F(MusicControllerTest, TheEndOfLevelPauseHoldsTheMusic) {
    LoadLevel();
    FlyAway();
    // Only raises the request; the pause controller acts on it during a frame, hence the step
    // before the checks.
    MainManager::Instance()->bDoPause = true;
    Step();
    EXPECT_TRUE(menu()->isPaused());
    EXPECT_TRUE(gameplay()->isPaused());
}

TEST_F(MusicControllerTest, KeepingTheMenuMusicItIgnoresPlayAndTakeOffButNotARevive) {
    LoadLevel({.changeMusicOnTakeOff = false});
    PressPlay();
    // Eleven seconds is past both moments at which something could have changed: the gameplay
    // start at 1.5 s and the end of a menu fade at about 9.4 s.
    StepUntilGameTime(11);
    EXPECT_TRUE(menu()->isPlaying());
    EXPECT_FLOAT_EQ(menu()->volume(), kMenuVolume);
    EXPECT_FALSE(gameplay()->isPlaying());

    revive->RequestRevive();
    StepSeconds(1);
    // The gameplay track has not been started here, yet the request still fades its volume. The
    // grant then plays it, so a revive can bring in the gameplay track even where take-off does
    // not.
    EXPECT_NEAR(gameplay()->volume(), kGameplayVolume * 0.5f, 1e-3);
    revive->GrantRevive();
    EXPECT_TRUE(gameplay()->isPlaying());
}

TEST_F(MusicControllerTest, SwitchedOffItLetsGoOfEveryChannel) {
    LoadLevel();
    // The channels are static and shared by the whole game, so a count of 1 means that the
    // controller is the one listener in this scene. Another listener added to the scene would
    // change these numbers.
    EXPECT_EQ(UIEventsPublisher::OnPlayEvent.Count(), 1u);
    EXPECT_EQ(Skylark::TakeOffPublisher::OnTakeOffEvent.Count(), 1u);
    EXPECT_EQ(RevivePermissionProvider::OnReviveRequested.Count(), 1u);
    EXPECT_EQ(RevivePermissionProvider::OnReviveGranted.Count(), 1u);
    engine::FindObjectOfType<MusicController>()->SetEnabled(false);
    // A subscription left behind would keep calling into a controller that is switched off, so
    // each of the four has to be dropped.
    EXPECT_EQ(UIEventsPublisher::OnPlayEvent.Count(), 0u);
    EXPECT_EQ(Skylark::TakeOffPublisher::OnTakeOffEvent.Count(), 0u);
    EXPECT_EQ(RevivePermissionProvider::OnReviveRequested.Count(), 0u);
    EXPECT_EQ(RevivePermissionProvider::OnReviveGranted.Count(), 0u);
    FlyAway();
    EXPECT_FALSE(gameplay()->isPlaying());
}

TEST_F(MusicControllerTest, ControllerSwitchedOffInTheSceneStartsNoMusic) {
    LoadLevel({.controllerEnabled = false});
    // Two seconds take the level past take-off and past the 1.5 s at which the gameplay track
    // would start.
    StepSeconds(2);
    EXPECT_FALSE(menu()->isPlaying());
    EXPECT_FALSE(gameplay()->isPlaying());
}

TEST_F(MusicControllerTest, WithoutTracksEveryStepIsSkipped) {
    LoadLevel({.tracks = false});
    PressPlay();
    FlyAway();
    revive->RequestRevive();
    // Gives the fade begun by the request a frame to run without a track before the grant ends it.
    Step();
    revive->GrantRevive();
    pause->Pause();
    pause->Unpause();
    StepSeconds(1);
    EXPECT_TRUE(log.Errors().empty());
}

// --- One-shot sounds of the level ---

class SfxControllerTest : public SoundTest {
protected:
    // Puts the sound controller and its audio source on one object. With `withSource` false both
    // the component and the reference to it are left out. Fuel consumption is 0, so the fuel level
    // moves only when a test sets it, and the revive provider bypasses the ads, so a request is
    // granted without a video.
    void LoadLevel(bool withSource = true, const std::string& lowFuelSound = "low_fuel") {
        Json sfx = {{"type", "SfxController"},
                    {"lowFuelSound", lowFuelSound},
                    {"levelFailSound", "level_fail"},
                    {"userRevivedSound", "revive"}};
        Json components = Json::array();
        if (withSource) {
            components.push_back({{"type", "AudioSource"}, {"playOnAwake", false}});
            sfx["audioSource"] = 2;
        }
        components.push_back(sfx);
        Load(Json::array({Object(1, "LevelScripts",
                                 Json::array({{{"type", "FuelController"}, {"consumptionRate", 0}},
                                              {{"type", "RevivePermissionProvider"},
                                               {"bypassAdsProvider", true}}})),
                          Object(2, "Sounds", components),
                          Object(3, "Aircraft", Json::array({{{"type", "TakeOffPublisher"}}}))}));
        fuel = engine::FindObjectOfType<Skylark::FuelController>();
        StepUntilGameTime(1.1);  // burning from take-off
    }
    // Writes the controller's field by its name, so renaming `fuelAmount` there means changing the
    // text here.
    void SetFuel(float amount) { SetField(*fuel, "fuelAmount", amount); }
    AudioSource* sounds() { return Source("Sounds"); }
    // One sound is playing, and it is the clip's length long.
    void ExpectOneSoundOf(const std::string& clip) {
        EXPECT_EQ(sounds()->oneShotCount(), 1) << clip;
        double length = ClipLength(clip);
        StepSeconds(length - 0.05);
        EXPECT_EQ(sounds()->oneShotCount(), 1) << clip;
        StepSeconds(0.1);
        EXPECT_EQ(sounds()->oneShotCount(), 0) << clip;
    }

    Skylark::FuelController* fuel = nullptr;
};

TEST_F(SfxControllerTest, LowFuelFailureAndReviveEachPlayTheirSoundOnce) {
    LoadLevel();
    EXPECT_EQ(sounds()->oneShotCount(), 0);
    SetFuel(0.24f);
    Step();
    ExpectOneSoundOf("low_fuel");
    // Thirty more frames at the same low level: the warning belongs to the drop and not to each
    // frame spent below it.
    Step(30);
    EXPECT_EQ(sounds()->oneShotCount(), 0);  // the fuel model warns once

    SetFuel(0);
    Step();
    ExpectOneSoundOf("level_fail");

    // The revive comes last because it follows the failure that the empty tank has just caused.
    engine::FindObjectOfType<RevivePermissionProvider>()->RequestRevive();
    Step();
    ExpectOneSoundOf("revive");
    EXPECT_FALSE(sounds()->isPlaying());  // one-shots only
}

TEST_F(SfxControllerTest, AnEventWithoutAClipIsSilent) {
    LoadLevel(true, "");
    SetFuel(0.24f);
    Step();
    EXPECT_EQ(sounds()->oneShotCount(), 0);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SfxControllerTest, WithoutAnAudioSourceItSwitchesItselfOff) {
    LoadLevel(false);
    auto* sfx = engine::FindObjectOfType<SfxController>();
    EXPECT_FALSE(sfx->enabled());
    // Besides being disabled, the controller must hold no subscription, so the failure set off
    // below reaches no code that would use the missing source.
    EXPECT_EQ(Skylark::FuelController::OnFuelLowEvent.Count(), 0u);
    SetFuel(0);
    Step();
    EXPECT_TRUE(log.Errors().empty());
}

// --- Buttons ---

class ButtonSoundsTest : public SoundTest {
protected:
    void LoadMenu(bool withSoundFx = true) {
        // Builds the list of calls a button or toggle makes when used: the id of the target
        // object, the component on it and the method to run. Each control below targets its own
        // object, so the id in its call must match the id it is created with.
        auto call = [](int target, const char* component, const char* method) {
            return Json::array(
                {{{"target", target}, {"component", component}, {"method", method}}});
        };
        Json click = {{"type", "ButtonSound"}, {"sound", "button_click"}};
        Json ui = Object(2, "UI", Json::array({{{"type", "Canvas"}}}));
        ui["children"] = Json::array(
            {Object(10, "Garage Button",
                    Json::array(
                        {{{"type", "Image"}},
                         {{"type", "Button"}, {"onClick", call(10, "ButtonSound", "PlaySound")}},
                         click})),
             Object(11, "Tilt Toggle",
                    Json::array({{{"type", "Image"}},
                                 {{"type", "Toggle"},
                                  {"onValueChanged", call(11, "ButtonSound", "PlaySound")}},
                                 click})),
             Object(
                 12, "Mute",
                 Json::array({{{"type", "Image"}},
                              {{"type", "Button"}, {"onClick", call(12, "SoundButton", "TurnOff")}},
                              {{"type", "SoundButton"}}})),
             Object(
                 13, "Unmute",
                 Json::array({{{"type", "Image"}},
                              {{"type", "Button"}, {"onClick", call(13, "SoundButton", "TurnOn")}},
                              {{"type", "SoundButton"}}}))});
        Json objects = Json::array({ui});
        // The click components carry no reference to this object, so leaving it out is all it
        // takes to test a menu without sound.
        if (withSoundFx)
            objects.push_back(Object(
                1, "SoundFX", Json::array({{{"type", "AudioSource"}, {"playOnAwake", false}}})));
        Load(objects);
    }
    // Presses the button through its component, with no pointer or screen position involved. The
    // named object must exist and hold a Button.
    void Press(const std::string& button) {
        Named(button)->GetComponent<engine::Button>()->Press();
    }
    engine::Toggle* toggle() { return Named("Tilt Toggle")->GetComponent<engine::Toggle>(); }
    // Needs the SoundFX object, so it cannot be called after LoadMenu(false).
    int Clicks() { return Source("SoundFX")->oneShotCount(); }
    void LetTheClickEnd() { StepSeconds(ClipLength("button_click") + 0.05); }
};

TEST_F(ButtonSoundsTest, AButtonClicksOnTheSharedSource) {
    LoadMenu();
    Press("Garage Button");
    EXPECT_EQ(Clicks(), 1);
    Press("Garage Button");
    EXPECT_EQ(Clicks(), 2);  // over the first
    LetTheClickEnd();
    EXPECT_EQ(Clicks(), 0);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ButtonSoundsTest, AToggleClicksWhenSwitchedOnOnly) {
    LoadMenu();
    toggle()->SetIsOn(true);
    EXPECT_EQ(Clicks(), 1);
    // The first click has to be over before the toggle is switched off; otherwise the count would
    // still be 1 and say nothing about a second click.
    LetTheClickEnd();
    toggle()->SetIsOn(false);
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(ButtonSoundsTest, WithoutTheSoundObjectTheButtonsAreSilent) {
    LoadMenu(false);
    Press("Garage Button");
    toggle()->SetIsOn(true);
    Step();
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ButtonSoundsTest, MutingAndUnmutingSetTheGlobalVolume) {
    LoadMenu();
    // Starting from 0.4 shows that unmuting sets the volume to 1 and does not bring back the level
    // from before the mute.
    engine::AudioListener::SetVolume(0.4f);
    Press("Mute");
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    Press("Unmute");
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

}  // namespace
