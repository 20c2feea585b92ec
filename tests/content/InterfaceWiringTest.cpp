// The test level's interface, pressed where it is drawn: every button reaches the level's
// scripts through the bindings the level gives the interface prefabs.

#include "tests/content/FlowFixture.h"

#include "game/aircraft/ControlsPrefs.h"
#include "game/level/FuelController.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace testing_support;

namespace {

// Lets the level run until a screen is up, taps its controls by path, and looks at what the tap
// changed: the panels shown, the time scale, the sound volume, the stored control choices, the log
// or the active scene. The fixture loads the level in its constructor, so the seconds stepped in a
// test count from that load. Timing is part of each test, because a control has to be on screen
// before it can be tapped. The end popup suite builds on the same fixture and flies a scripted
// level to its end first.
class InterfaceWiringTest : public FlowFixture {
protected:
    InterfaceWiringTest() : FlowFixture({"ad=complete"}) { LoadLevel(); }

    float timeScale() { return engine().clock().timeScale(); }
    std::string activeScene() const { return engine::SceneManager::GetActiveScene().name(); }
};

TEST_F(InterfaceWiringTest, ThePauseButtonPausesAndResumeGoesOn) {
    StepSeconds(8);
    Tap("HUD/Pause");
    EXPECT_TRUE(Shown("PausePanel/Panel"));
    // The panel and the clock are checked separately, since a panel could open while the flight
    // went on behind it.
    EXPECT_EQ(timeScale(), 0.0f);
    Tap("PausePanel/Panel/Card/Resume");
    EXPECT_FALSE(Shown("PausePanel/Panel"));
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(InterfaceWiringTest, ThePausePanelMutesAndUnmutesTheGame) {
    StepSeconds(8);
    Tap("HUD/Pause");
    // The label of the choice in effect is the highlighted one.
    auto highlighted = [this](const char* button) {
        // A frame has to pass after a tap before the label's colour is read.
        Step();
        auto* label = At(std::string("PausePanel/Panel/Card/") + button + "/Label")
                          ->GetComponent<engine::Text>();
        // White is the colour of the choice not in effect. Any other colour counts as highlighted,
        // so the accent can change without touching the test.
        return label->color != engine::Color{1, 1, 1, 1};
    };
    EXPECT_TRUE(highlighted("SoundOn"));
    EXPECT_FALSE(highlighted("SoundOff"));
    Tap("PausePanel/Panel/Card/SoundOff");
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(highlighted("SoundOff"));
    EXPECT_FALSE(highlighted("SoundOn"));
    Tap("PausePanel/Panel/Card/SoundOn");
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_TRUE(highlighted("SoundOn"));
}

TEST_F(InterfaceWiringTest, ThePausePanelOpensTheControlsAndBackReturnsToIt) {
    StepSeconds(8);
    Tap("HUD/Pause");
    Tap("PausePanel/Panel/Card/Controls");
    // The time scale is 0 during the pause, so the change of panels must not wait on scaled time,
    // or it would not be done after this half second.
    StepSeconds(0.5);
    EXPECT_TRUE(Shown("ControlsPanel/Panel"));
    EXPECT_FALSE(Shown("PausePanel/Panel"));
    // The panel has two ways out, and only one is offered: Back when it was opened from the pause,
    // Done when it was opened from the start menu.
    EXPECT_TRUE(Shown("ControlsPanel/Panel/Card/Back"));
    EXPECT_FALSE(Shown("ControlsPanel/Panel/Card/Done"));
    Tap("ControlsPanel/Panel/Card/Back");
    StepSeconds(0.5);
    EXPECT_TRUE(Shown("PausePanel/Panel"));
    EXPECT_FALSE(Shown("ControlsPanel/Panel"));
    // Back leads to the pause and not into the flight, so time must still stand still.
    EXPECT_EQ(timeScale(), 0.0f);
}

TEST_F(InterfaceWiringTest, TheStartMenuOpensTheControlsWithTimeStoppedUntilDone) {
    // Gives the start menu time to fade in. After the tap nothing more is stepped here, so the
    // panel has to be open and the time stopped at once.
    StepSeconds(6.5);
    Tap("StartMenu/MainMenu/Controls/Button");
    EXPECT_TRUE(Shown("ControlsPanel/Panel"));
    EXPECT_TRUE(Shown("ControlsPanel/Panel/Card/Done"));
    EXPECT_FALSE(Shown("ControlsPanel/Panel/Card/Back"));
    EXPECT_EQ(timeScale(), 0.0f);
    Tap("ControlsPanel/Panel/Card/Done");
    EXPECT_FALSE(Shown("ControlsPanel/Panel"));
    EXPECT_EQ(timeScale(), 1.0f);
}

// A panel once left through Back has faded out; opened again from the start menu it shows whole
// and takes presses, rather than stand invisible over the stopped game.
TEST_F(InterfaceWiringTest, TheControlsPanelShowsWholeFromTheStartMenuAfterAVisitFromThePause) {
    StepSeconds(6.5);
    // Play has not been pressed, so the start menu is still there after Resume and can open the
    // panel the second time.
    Tap("HUD/Pause");
    Tap("PausePanel/Panel/Card/Controls");
    StepSeconds(0.5);
    Tap("ControlsPanel/Panel/Card/Back");
    StepSeconds(0.5);
    Tap("PausePanel/Panel/Card/Resume");
    // The second opening proves something only if the first visit really closed the panel.
    ASSERT_FALSE(Shown("ControlsPanel/Panel"));
    Tap("StartMenu/MainMenu/Controls/Button");
    auto* panel = At("ControlsPanel/Panel")->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(panel->alpha, 1.0f);
    EXPECT_TRUE(panel->interactable);
    Tap("ControlsPanel/Panel/Card/Done");
    EXPECT_FALSE(Shown("ControlsPanel/Panel"));
    EXPECT_EQ(timeScale(), 1.0f);
}

// On the desktop the panel offers the keyboard's choices; a finger on the screen brings the
// phone's, and with them the touch stick or the tilt over the flight.
TEST_F(InterfaceWiringTest, TheControlTogglesStoreTheChoiceAndSwapTheFlightControls) {
    StepSeconds(6.5);
    Tap("StartMenu/MainMenu/Controls/Button");
    EXPECT_FALSE(Shown("ControlsPanel/Panel/Card/Phone/Touch"));
    EXPECT_FALSE(Shown("FlightControls/Phone/Touch"));
    // Three choices are kept in two flags: Casual turns roll off, Mouse turns mouse and roll on,
    // Classic keeps roll without the mouse. Taking Mouse right after Casual shows that it turns
    // roll back on and does not just find it so.
    Tap("ControlsPanel/Panel/Card/Keys/Casual");
    EXPECT_FALSE(ControlsPrefs::IsRollEnabled());
    Tap("ControlsPanel/Panel/Card/Keys/Mouse");
    EXPECT_TRUE(ControlsPrefs::IsMouseEnabled());
    EXPECT_TRUE(ControlsPrefs::IsRollEnabled());
    Tap("ControlsPanel/Panel/Card/Keys/Classic");
    EXPECT_FALSE(ControlsPrefs::IsMouseEnabled());
    EXPECT_TRUE(ControlsPrefs::IsRollEnabled());
    Tap("ControlsPanel/Panel/Card/Keys/InversePitch");
    EXPECT_TRUE(ControlsPrefs::IsInversePitch());

    runtime->input().TouchDown(1, 5, 5);  // a finger on an empty corner
    // A frame passes with the finger down, and another after it is lifted, so the game sees both
    // the press and the release.
    Step();
    runtime->input().TouchUp(1, 5, 5);
    Step();
    EXPECT_FALSE(Shown("ControlsPanel/Panel/Card/Keys/Classic"));
    ASSERT_TRUE(Shown("FlightControls/Phone/Touch"));
    Tap("ControlsPanel/Panel/Card/Phone/Tilt");
    EXPECT_TRUE(ControlsPrefs::IsTiltEnabled());
    EXPECT_TRUE(Shown("FlightControls/Phone/Tilt"));
    EXPECT_FALSE(Shown("FlightControls/Phone/Touch"));
    Tap("ControlsPanel/Panel/Card/Phone/Touch");
    EXPECT_FALSE(ControlsPrefs::IsTiltEnabled());
    EXPECT_TRUE(Shown("FlightControls/Phone/Touch"));
    // The phone's inverse pitch shows the choice made on the keyboard's.
    EXPECT_TRUE(
        At("ControlsPanel/Panel/Card/Phone/InversePitch")->GetComponent<engine::Toggle>()->isOn());
    // One preference stands behind both toggles: switched on at the keyboard's, it is switched off
    // here at the phone's.
    Tap("ControlsPanel/Panel/Card/Phone/InversePitch");
    EXPECT_FALSE(ControlsPrefs::IsInversePitch());
}

TEST_F(InterfaceWiringTest, GivingUpOnTheFailMenuEndsTheLevelAndRetryRestartsIt) {
    StepSeconds(26.5);  // three crashes into the barrier and the fail fade
    ASSERT_TRUE(Shown("FailMenu/Menu"));
    Tap("FailMenu/Menu/Card/GiveUp");
    // The order counts: the failure is handled, then the game ends, then the popup is shown.
    EXPECT_TRUE(LoggedInOrder(
        {"HandleLevelFailed: 1", "LevelFailController EndGame", "ShowEndPopup: False False"}));
    EXPECT_TRUE(Shown("EndPopup/Popup/Card/FailedButtons"));
    Tap("EndPopup/Popup/Card/FailedButtons/Retry");
    // Needed beside the scene check below, as the scene's name is the same whether the level was
    // restarted or never left.
    EXPECT_TRUE(log.Contains("Restart"));
    StepSeconds(1);
    EXPECT_EQ(activeScene(), "TestLevel");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(InterfaceWiringTest, AnEmptyTankOffersTheFuelReviveWhichRefuels) {
    StepSeconds(6.5);  // the first-time tutorial holds the burn until 6 s
    auto* fuel = engine::FindObjectOfType<Skylark::FuelController>();
    // Nearly empty but not zero, so that the level's own burn uses up the rest and sets off the
    // failure.
    SetField(*fuel, "fuelAmount", 0.005);
    StepSeconds(0.6);
    // The number tells the failures apart: an empty tank logs 0 here, while the crashes in the
    // test above log 1.
    ASSERT_TRUE(log.Contains("HandleLevelFailed: 0"));
    StepSeconds(3);
    ASSERT_TRUE(Shown("FailMenu/Menu"));
    EXPECT_TRUE(Shown("FailMenu/Menu/Card/FuelRevive"));
    EXPECT_TRUE(Shown("FailMenu/Menu/Card/FuelPicture"));
    // The menu offers the revive that suits the failure, so the one for lives must stay hidden.
    EXPECT_FALSE(Shown("FailMenu/Menu/Card/LifeRevive"));
    Tap("FailMenu/Menu/Card/FuelRevive");
    Step(3);
    EXPECT_TRUE(log.Contains("GiveReward"));
    EXPECT_FALSE(Shown("FailMenu/Menu"));
    // Accepts 0.49 to 0.51, which leaves room for fuel burnt in the frames since the reward.
    EXPECT_NEAR(fuel->fuelAmount(), 0.5f, 0.01f);
}

// One button of the end popup: name becomes the test's name and so may hold only letters, digits
// and underscores, path is where it is tapped, and logged is the text its handler must leave in
// the log.
struct EndButton {
    const char* name;
    const char* path;
    const char* logged;
    const char* nextScene;  // empty: the level stays
};

// Test names say which case it is.
void PrintTo(const EndButton& value, std::ostream* out) {
    *out << value.name;
}

class EndPopupButtonTest : public InterfaceWiringTest,
                           public ::testing::WithParamInterface<EndButton> {};

TEST_P(EndPopupButtonTest, CallsTheTracker) {
    // The script flies the level to completion; the completed buttons are expected once eleven
    // seconds have passed.
    RunScript("TestLevelComplete.txt");
    StepSeconds(11);
    ASSERT_TRUE(Shown("EndPopup/Popup/Card/CompletedButtons"));
    Tap(GetParam().path);
    // Checked before any more time is stepped: the tap itself must reach the tracker, while the
    // scene gets the following second to change.
    EXPECT_TRUE(log.Contains(GetParam().logged));
    StepSeconds(1);
    // Looks at the first character of nextScene. If there is one, that scene must be active, as
    // "Menu" for the Next button; if not, the test level must still be.
    EXPECT_EQ(activeScene(), *GetParam().nextScene ? GetParam().nextScene : "TestLevel");
}

INSTANTIATE_TEST_SUITE_P(
    TestLevel, EndPopupButtonTest,
    ::testing::Values(
        EndButton{"Menu", "EndPopup/Popup/Card/CompletedButtons/Menu", "GoMainMenu", "Menu"},
        EndButton{"Next", "EndPopup/Popup/Card/CompletedButtons/Next", "GoNext", "Menu"},
        EndButton{"Replay", "EndPopup/Popup/Card/CompletedButtons/Replay", "Restart", "TestLevel"},
        EndButton{"Leaderboard", "EndPopup/Popup/Card/Leaderboard", "ShowLeaderboard", ""}),
    [](const ::testing::TestParamInfo<EndButton>& info) { return info.param.name; });

TEST_F(InterfaceWiringTest, TheLeaderboardOpensOverTheGameAndCloses) {
    RunScript("TestLevelComplete.txt");
    StepSeconds(11);
    Tap("EndPopup/Popup/Card/Leaderboard");
    // The overlay may take a frame to open, and the same is allowed for closing it below.
    Step();
    ASSERT_TRUE(Shown("DesktopOverlays/Leaderboard"));
    auto text = [](const std::string& path) {
        return At("DesktopOverlays/Leaderboard/Card/" + path)->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text("Title"), "LEADERBOARD");
    EXPECT_EQ(text("Row1"), "") << "the headless games service lists no scores";
    Tap("DesktopOverlays/Leaderboard/Card/Close");
    Step();
    EXPECT_FALSE(Shown("DesktopOverlays/Leaderboard"));
}

}  // namespace
