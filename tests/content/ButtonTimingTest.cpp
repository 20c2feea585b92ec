// The test level's buttons pressed at awkward moments: while the fail menu fades in, while a
// video plays, as the level is left. None of it stops time for good, shows two screens that
// exclude each other or revives the level twice.

#include "tests/content/FlowFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"

using namespace testing_support;

namespace {

struct Press {
    double afterFailure;  // real seconds after the failure
    const char* button;   // a path, or "Escape" for the key
};

// What is on screen 2 s after the last press.
struct Outcome {
    float timeScale;
    bool failMenu, pausePanel, endPopup, flightControls;
};
constexpr Outcome kFlyingAgain{1, false, false, false, true};
constexpr Outcome kFailMenuHeld{0, true, false, false, false};
constexpr Outcome kEndPopupUp{1, false, false, true, false};

struct FailureCase {
    const char* name;
    std::vector<std::string> platform;
    std::vector<Press> presses;
    Outcome after;
    int rewards;
};

// Test names say which case it is.
void PrintTo(const FailureCase& value, std::ostream* out) {
    *out << value.name;
}

class ButtonTiming : public FlowFixture {
protected:
    explicit ButtonTiming(std::vector<std::string> platform) : FlowFixture(std::move(platform)) {
        LoadLevel();
    }

    // Play, once the start menu has faded its button in: the cancel input works from then on.
    void PressPlay() {
        StepSeconds(5.4);
        Tap("StartMenu/MainMenu/Play");
    }

    // Without pulling up the aircraft crashes into the barrier until the lives run out.
    void StepUntilFailed(int failures = 1) {
        for (int frame = 0; frame < 60 * 60 && log.Count("HandleLevelFailed") < failures; ++frame)
            Step();
        ASSERT_EQ(log.Count("HandleLevelFailed"), failures);
    }

    void PressAndRelease(const char* button) {
        if (std::string(button) != "Escape") return Tap(button);
        runtime->input().KeyDown(engine::KeyCode::Escape);
        Step();
        runtime->input().KeyUp(engine::KeyCode::Escape);
        Step();
    }

    int Logged(const std::string& line) const {
        int count = 0;
        for (const std::string& logged : log.Lines())
            count += logged == line;
        return count;
    }

    float timeScale() { return engine().clock().timeScale(); }
};

class PressDuringFailureTest : public ButtonTiming,
                               public ::testing::WithParamInterface<FailureCase> {
protected:
    PressDuringFailureTest() : ButtonTiming(GetParam().platform) {}
};

TEST_P(PressDuringFailureTest, LeavesOneScreenAndARunningClock) {
    const FailureCase& run = GetParam();
    PressPlay();
    StepUntilFailed();
    double elapsed = 0;
    for (const Press& press : run.presses) {
        StepSeconds(press.afterFailure - elapsed);
        PressAndRelease(press.button);
        elapsed = press.afterFailure + 2.0 / 60;
    }
    StepSeconds(2);

    EXPECT_FLOAT_EQ(timeScale(), run.after.timeScale);
    EXPECT_EQ(Shown("FailMenu/Menu"), run.after.failMenu);
    EXPECT_EQ(Shown("PausePanel/Panel"), run.after.pausePanel);
    EXPECT_EQ(Shown("EndPopup/Popup"), run.after.endPopup);
    EXPECT_EQ(Shown("FlightControls"), run.after.flightControls);
    EXPECT_EQ(Logged("GiveReward"), run.rewards);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

constexpr const char* kRevive = "FailMenu/Menu/Card/LifeRevive";
constexpr const char* kGiveUp = "FailMenu/Menu/Card/GiveUp";
const std::vector<std::string> kVideo = {"ad=complete"};
const std::vector<std::string> kSlowVideo = {"ad=complete", "ad_delay=1"};

const FailureCase kFailureCases[] = {
    // name, video, presses (real seconds after the failure), screen after, rewards.
    // The menu takes presses while it fades in and time runs down.
    {"ReviveWhileTheMenuFadesIn", kVideo, {{1.2, kRevive}}, kFlyingAgain, 1},
    {"CancelWhileTheMenuFadesIn", kVideo, {{1.2, "Escape"}}, kFailMenuHeld, 0},
    {"ReviveTwiceWhileTheVideoPlays", kSlowVideo, {{4, kRevive}, {4.3, kRevive}}, kFlyingAgain, 1},
    {"GiveUpWhileTheVideoPlays", kSlowVideo, {{4, kRevive}, {4.3, kGiveUp}}, kEndPopupUp, 0},
};

INSTANTIATE_TEST_SUITE_P(TestLevel, PressDuringFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             return info.param.name;
                         });

class ButtonTimingTest : public ButtonTiming {
protected:
    ButtonTimingTest() : ButtonTiming({"ad=complete"}) {}
};

TEST_F(ButtonTimingTest, AReviveTakenWhileTheMenuFadesInIsTheLevelsOne) {
    PressPlay();
    StepUntilFailed();
    StepSeconds(1.2);
    Tap("FailMenu/Menu/Card/LifeRevive");
    StepUntilFailed(2);
    StepSeconds(5);
    EXPECT_FALSE(Shown("FailMenu/Menu"));
    EXPECT_TRUE(Shown("EndPopup/Popup/Card/FailedButtons"));
    EXPECT_FLOAT_EQ(timeScale(), 1);
}

TEST_F(ButtonTimingTest, CancelAsThePausePanelFadesToTheControlsKeepsThePause) {
    PressPlay();
    StepSeconds(3);
    Tap("HUD/Pause");
    Tap("PausePanel/Panel/Card/Controls");
    PressAndRelease("Escape");
    StepSeconds(1);
    EXPECT_TRUE(Shown("ControlsPanel/Panel"));
    EXPECT_FALSE(Shown("PausePanel/Panel"));
    EXPECT_FLOAT_EQ(timeScale(), 0);
    Tap("ControlsPanel/Panel/Card/Back");
    StepSeconds(0.5);
    Tap("PausePanel/Panel/Card/Resume");
    EXPECT_FALSE(Shown("ControlsPanel/Panel"));
    EXPECT_FALSE(Shown("PausePanel/Panel"));
    EXPECT_FLOAT_EQ(timeScale(), 1);
}

TEST_F(ButtonTimingTest, CancelAsTheEndPopupLeavesDoesNotStopTheNextLevel) {
    RunScript("TestLevelComplete.txt");
    StepSeconds(11);
    ASSERT_TRUE(Shown("EndPopup/Popup/Card/CompletedButtons"));
    Tap("EndPopup/Popup/Card/CompletedButtons/Replay");
    PressAndRelease("Escape");
    StepSeconds(7);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "TestLevel");
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FALSE(Shown("PausePanel/Panel"));
    EXPECT_TRUE(Shown("StartMenu/MainMenu/Play"));
}

}  // namespace
