// Pausing a level: the cancel input toggling the pause, the HUD button, the end popup's pause
// through the hub, the controller kept off over the start menu until the level starts, and the
// restart from the pause panel.

#include "tests/support/GameTest.h"

#include "game/core/MainManager.h"
#include "game/core/UIEventsPublisher.h"
#include "game/level/PauseButton.h"
#include "game/level/PauseController.h"
#include "game/level/RestartLevelButton.h"
#include "game/level/StartLevelController.h"

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"

#include <gmock/gmock.h>

using engine::GameObject;
using Skylark::PauseButton;
using Skylark::PauseController;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// What the fuel gauges and the calibration hear.
class PauseListener : public engine::Behaviour {
public:
    std::vector<std::string> heard;
    void OnEnable() override {
        // The events are static and outlive the listener, so the pair subscribed here has to be
        // unsubscribed in OnDisable with the same object and method.
        PauseController::OnPauseEvent.Subscribe({this, &PauseListener::Paused});
        PauseController::OnUnPauseEvent.Subscribe({this, &PauseListener::Resumed});
    }
    void OnDisable() override {
        PauseController::OnPauseEvent.Unsubscribe({this, &PauseListener::Paused});
        PauseController::OnUnPauseEvent.Unsubscribe({this, &PauseListener::Resumed});
    }
    void Paused() { heard.push_back("pause"); }
    void Resumed() { heard.push_back("resume"); }
};

// The controller refers to the panel by its id, 2. The panel starts inactive, which agrees with a
// level that is running, and the starter is given no playOnStart, so it waits for Play.
const char* const kLevel = R"({"objects": [
    {"id": 1, "name": "LevelScripts", "components": [
        {"type": "PauseController", "enabled": %ENABLED%, "pausePanelObject": 2},
        {"type": "StartLevelController"}]},
    {"id": 2, "name": "Pause Panel", "active": false, "components": [
        {"type": "RestartLevelButton"}]},
    {"id": 3, "name": "HUD", "components": [{"type": "PauseButton"}, {"type": "UIEventsPublisher"}]}
]})";

// LoadLevel has to come first in a test: it fills the three pointers that the helpers and the
// tests use without checking them.
class PauseControllerTest : public testing_support::GameTest {
protected:
    // The level scene of the build list, with its pause controller on or off.
    void LoadLevel(bool controllerEnabled = true) {
        std::string scene = kLevel;
        // 9 is the length of the placeholder, percent signs included. The value goes in unquoted,
        // so the JSON holds a boolean and not a string.
        scene.replace(scene.find("%ENABLED%"), 9, controllerEnabled ? "true" : "false");
        WriteFile("content/scenes/Test.json", scene);
        engine().scenes().LoadNow("Test");
        pause = engine::FindObjectOfType<PauseController>();
        listener = Create("Gauge")->AddComponent<PauseListener>();
        hub = MainManager::Instance();
        Step();
    }

    // Down and up get a step each, so the controller sees one press and the next call counts as a
    // new one.
    void PressCancel() {
        runtime->input().KeyDown(engine::KeyCode::Escape);
        Step();
        runtime->input().KeyUp(engine::KeyCode::Escape);
        Step();
    }
    void ClickPauseButton() { engine::FindObjectOfType<PauseButton>()->OnClick(); }

    // Reads the controller's field by its name as a string, so renaming the field breaks this at
    // run time and not at compile time.
    bool Paused() { return GetField(*pause, "_paused").get<bool>(); }
    // Looks the panel up by name in the whole world, hidden objects included, and passes over one
    // already marked for destruction. After a reload it therefore reports on the new panel. No
    // panel at all counts as not shown.
    bool PanelShown() {
        GameObject* panel = nullptr;
        for (const auto& object : engine().world().objects())
            if (object->name() == "Pause Panel" && !object->IsDestroyRequested())
                panel = object.get();
        return panel && panel->activeSelf();
    }
    float TimeScale() { return engine().clock().timeScale(); }

    // Belongs to the loaded scene, so a test that reloads the level has to point it at the new
    // controller before calling Paused().
    PauseController* pause = nullptr;
    PauseListener* listener = nullptr;
    MainManager* hub = nullptr;
};

TEST_F(PauseControllerTest, CancelPausesAndPressedAgainResumes) {
    LoadLevel();
    PressCancel();
    EXPECT_TRUE(Paused());
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(PanelShown());
    // The flag, the time scale, the panel and the event change together on a pause, and the second
    // press has to turn all four back.
    EXPECT_THAT(listener->heard, ElementsAre("pause"));
    PressCancel();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(PanelShown());
    EXPECT_THAT(listener->heard, ElementsAre("pause", "resume"));
}

TEST_F(PauseControllerTest, TheVirtualCancelButtonWorksTheSame) {
    LoadLevel();
    engine::InputSystem::PressVirtualButton("Cancel");
    Step();
    // The release gets its own step as well, and the pause must outlast it: letting go is not a
    // second toggle.
    engine::InputSystem::ReleaseVirtualButton("Cancel");
    Step();
    EXPECT_TRUE(Paused());
}

TEST_F(PauseControllerTest, PausingTwiceAnnouncesOnce) {
    LoadLevel();
    ClickPauseButton();
    ClickPauseButton();
    // Calling the controller directly goes round the button, so the check for a pause already in
    // force can't rest on the button alone.
    pause->Pause();
    EXPECT_THAT(listener->heard, ElementsAre("pause"));
}

TEST_F(PauseControllerTest, ThePauseButtonDoesNothingWhileTimeStandsStill) {
    LoadLevel();
    // Time is stopped while the controller's own flag is still false, so it is the time scale that
    // holds the click back here.
    engine::Time::SetTimeScale(0);  // the fail menu
    ClickPauseButton();
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(PanelShown());
    EXPECT_THAT(listener->heard, IsEmpty());
}

TEST_F(PauseControllerTest, AnInactivePauseButtonDoesNothing) {
    LoadLevel();
    // This is the button's own flag. Its object stays active and OnClick still runs, so the click
    // itself has to honour the flag.
    engine::FindObjectOfType<PauseButton>()->active = false;
    ClickPauseButton();
    EXPECT_FALSE(Paused());
}

// Cancel toggles when the panel is shown and the game paused, or hidden and running. The two mixed
// states are tried in turn, and in both the press must change nothing.
TEST_F(PauseControllerTest, CancelOnlyActsWhenThePanelAgreesWithTheState) {
    LoadLevel();
    GameObject* panel = pause->pausePanelObject.get();
    panel->SetActive(true);  // shown while running
    PressCancel();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(TimeScale(), 1.0f);
    panel->SetActive(false);
    ClickPauseButton();
    panel->SetActive(false);  // hidden while paused
    PressCancel();
    EXPECT_TRUE(Paused());
    EXPECT_EQ(TimeScale(), 0.0f);
    // The one entry comes from the button click; neither cancel press announced anything.
    EXPECT_THAT(listener->heard, ElementsAre("pause"));
}

TEST_F(PauseControllerTest, TheEndOfLevelPauseFreezesTheAircraftAndLeavesTimeRunning) {
    LoadLevel();
    // The hub's flag is a request: on its next step the controller clears it, sets bPaused and
    // announces the pause, but touches neither the time scale nor the panel.
    hub->bDoPause = true;
    Step();
    EXPECT_FALSE(hub->bDoPause);
    EXPECT_TRUE(hub->bPaused);
    EXPECT_THAT(listener->heard, ElementsAre("pause"));
    EXPECT_EQ(TimeScale(), 1.0f);
    // The controller's own flag stays false and the panel hidden, so the two still agree and a
    // later cancel can open a full pause.
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(PanelShown());
    // With the request cleared, further steps must not announce it again.
    Step(5);
    EXPECT_THAT(listener->heard, ElementsAre("pause"));

    // Cancel over the end popup opens the pause panel over it.
    PressCancel();
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(TimeScale(), 0.0f);
}

// Unpause doesn't ask whether the controller had paused: it sets the time scale to 1 and announces
// a resume even when something else stopped time. Callers have to decide whether that is wanted.
TEST_F(PauseControllerTest, ResumingHasNoGuard) {
    LoadLevel();
    engine::Time::SetTimeScale(0);
    pause->Unpause();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_THAT(listener->heard, ElementsAre("resume"));
}

// A disabled controller polls neither cancel nor the hub's request, yet direct calls to it still
// work, which is how the button gets through.
TEST_F(PauseControllerTest, OffUntilTheLevelStartsTheButtonStillPauses) {
    LoadLevel(false);
    hub->bDoPause = true;
    PressCancel();
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(hub->bDoPause);  // waits for the controller
    ClickPauseButton();
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(PanelShown());
    pause->Unpause();
    // Pausing and resuming through direct calls must not switch the controller on as a side
    // effect.
    EXPECT_FALSE(pause->enabled());

    // Play reaches the level starter, which enables the controller within the call, before any
    // step.
    engine::FindObjectOfType<UIEventsPublisher>()->PublishPlay();
    EXPECT_TRUE(pause->enabled());
    Step();
    // The request made before Play was kept and is taken on the first step after it.
    EXPECT_FALSE(hub->bDoPause);
    PressCancel();
    EXPECT_TRUE(Paused());
}

TEST_F(PauseControllerTest, WithoutPlayTheLevelStarterLeavesTheControllerOff) {
    LoadLevel(false);
    StepSeconds(5);
    EXPECT_FALSE(pause->enabled());
}

TEST_F(PauseControllerTest, RestartWhilePausedReloadsTheLevelWithTimeRunning) {
    LoadLevel();
    PressCancel();
    ASSERT_EQ(TimeScale(), 0.0f);
    // A Ref turns false once its object is destroyed, so it can be tested after the reload, when
    // the raw pointer would dangle.
    engine::Ref<PauseController> old = pause;
    engine::FindObjectOfType<Skylark::RestartLevelButton>(true)->Restart();
    // Checked before the step: time has to run again as part of the restart call, or the reloaded
    // level would begin frozen.
    EXPECT_EQ(TimeScale(), 1.0f);
    Step();
    EXPECT_FALSE(old);
    auto* fresh = engine::FindObjectOfType<PauseController>();
    ASSERT_NE(fresh, nullptr);
    // Paused() reads through this member, so it must point at the new controller first.
    pause = fresh;
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(engine().world().activeScene().name(), "Test");
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
