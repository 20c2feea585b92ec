// The test level flown by the input scripts of content/scripts, through the real runtime: from
// Play on the start menu to the end popup, completed on one road and failed after a revive on
// the other.

#include "tests/content/FlowFixture.h"

#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"

using namespace testing_support;

namespace {

struct ScriptedRun {
    const char* name;
    const char* script;
    double seconds;
    std::vector<std::string> logged;  // in this order
    bool completed;
    const char* levelScore;
    const char* totalScore;
    int storedStars, storedDiamonds, storedScore;
    int resets;  // crashes and flights out of the level's area
};

// Test names say which case it is.
void PrintTo(const ScriptedRun& value, std::ostream* out) {
    *out << value.name;
}

class ScriptedRunTest : public FlowFixture, public ::testing::WithParamInterface<ScriptedRun> {
protected:
    ScriptedRunTest() : FlowFixture({"ad=complete"}) {}

    static std::string TextOf(const std::string& path) {
        engine::GameObject* object = At(path);
        engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<no text at " + path + ">";
    }
};

TEST_P(ScriptedRunTest, EndsInTheEndPopup) {
    const ScriptedRun& run = GetParam();
    LoadLevel();
    RunScript(run.script);
    StepSeconds(run.seconds);

    EXPECT_TRUE(LoggedInOrder(run.logged));
    EXPECT_EQ(log.Count("ShowEndPopup"), 1);
    EXPECT_EQ(log.Count("RESET"), run.resets);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    // Play went through the start menu, which the level start then took away.
    EXPECT_FALSE(Shown("StartMenu/MainMenu"));

    EXPECT_TRUE(Shown("EndPopup/Popup"));
    EXPECT_EQ(Shown("EndPopup/Popup/Card/Completed"), run.completed);
    EXPECT_EQ(Shown("EndPopup/Popup/Card/CompletedButtons"), run.completed);
    EXPECT_EQ(Shown("EndPopup/Popup/Card/Failed"), !run.completed);
    EXPECT_EQ(Shown("EndPopup/Popup/Card/FailedButtons"), !run.completed);
    EXPECT_EQ(Shown("EndPopup/Popup/Card/Highscore"), run.storedScore > 0);
    EXPECT_EQ(TextOf("EndPopup/Popup/Card/LevelScore/Value"), run.levelScore);
    EXPECT_EQ(TextOf("EndPopup/Popup/Card/TotalScore/Value"), run.totalScore);
    // The flight display makes way for the popup.
    for (const char* part :
         {"HUD/Lives", "HUD/Pause", "HUD/Score/Item", "FuelGauge", "FlightControls"})
        EXPECT_FALSE(Shown(part)) << part;
    EXPECT_FALSE(Shown("FailMenu/Menu"));

    EXPECT_EQ(engine::Prefs::GetInt("TOTAL_STAR"), run.storedStars);
    EXPECT_EQ(engine::Prefs::GetInt("TOTAL_DIAMOND"), run.storedDiamonds);
    EXPECT_EQ(engine::Prefs::GetInt("TOTAL_SCORE"), run.storedScore);
}

INSTANTIATE_TEST_SUITE_P(
    TestLevel, ScriptedRunTest,
    ::testing::Values(
        // Two stars, a fuel sphere and two diamonds; the diamond switched on at take-off counts
        // toward the five spheres that were there from the start.
        ScriptedRun{.name = "Completed",
                    .script = "TestLevelComplete.txt",
                    .seconds = 14,
                    .logged = {"RegisterPickup: 0", "RegisterPickup: 2", "RegisterPickup: 1",
                               "RegisterPickup: 0", "RegisterPickup: 1", "ShowEndPopup: True True",
                               "Submit score result: True"},
                    .completed = true,
                    .levelScore = "1200",
                    .totalScore = "1200",
                    .storedStars = 2,
                    .storedDiamonds = 2,
                    .storedScore = 1200,
                    .resets = 0},
        // Three crashes, the life revive through a completed video, a fourth crash.
        ScriptedRun{.name = "FailedAfterARevive",
                    .script = "TestLevelFail.txt",
                    .seconds = 38,
                    .logged = {"RESET", "RESET", "RESET", "HandleLevelFailed: 1", "ShowRewardedAd",
                               "GiveReward", "RESET", "HandleLevelFailed: 1",
                               "LevelFailController EndGame", "ShowEndPopup: False False"},
                    .completed = false,
                    .levelScore = "0",
                    .totalScore = "0",
                    .storedStars = 0,
                    .storedDiamonds = 0,
                    .storedScore = 0,
                    .resets = 4}),
    [](const ::testing::TestParamInfo<ScriptedRun>& info) { return info.param.name; });

TEST_F(ScriptedRunTest, TheCompletedRunShowsTheCountAndTheScoreOnTheHud) {
    LoadLevel();
    RunScript("TestLevelComplete.txt");
    StepSeconds(7.5);  // two spheres
    EXPECT_EQ(TextOf("HUD/Score/ScoreText"), "SCORE: 100");
    EXPECT_EQ(TextOf("HUD/Score/Item/PickupsCurrent"), "2");
    EXPECT_EQ(TextOf("HUD/Score/Item/PickupsTotal"), "5");
    EXPECT_EQ(TextOf("HUD/Totals/Stars"), "1");
    EXPECT_TRUE(Shown("FuelGauge/Fuel"));
}

TEST_F(ScriptedRunTest, TheFailedRunOffersTheLifeReviveAndKeepsOneLifeAfterIt) {
    LoadLevel();
    RunScript("TestLevelFail.txt");
    StepSeconds(26.5);
    ASSERT_TRUE(Shown("FailMenu/Menu"));
    EXPECT_TRUE(Shown("FailMenu/Menu/Card/LifeRevive"));
    EXPECT_TRUE(Shown("FailMenu/Menu/Card/LifePicture"));
    EXPECT_FALSE(Shown("FailMenu/Menu/Card/FuelRevive"));
    EXPECT_FALSE(Shown("FailMenu/Menu/Card/FuelPicture"));
    EXPECT_FALSE(Shown("HUD"));
    StepSeconds(1);  // the revive button is pressed at 27 s
    EXPECT_FALSE(Shown("FailMenu/Menu"));
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_TRUE(Shown("HUD/Lives/life1"));
    EXPECT_FALSE(Shown("HUD/Lives/life2"));
    EXPECT_FALSE(Shown("HUD/Lives/life3"));
    EXPECT_FLOAT_EQ(engine().clock().timeScale(), 1.0f);
}

TEST_F(ScriptedRunTest, LeavingTheFlightAreaPutsTheAircraftBackForALife) {
    LoadLevel();
    StepSeconds(8);
    engine::GameObject* aircraft = engine::GameObject::Find("Aircraft");
    aircraft->transform().SetPosition({0, 400, 250});  // above both volumes of the flight area
    StepSeconds(3);
    EXPECT_EQ(log.Count("RESET"), 1);
    EXPECT_LT(aircraft->transform().position().z, 100.0f);  // back on the runway
    EXPECT_FALSE(Shown("HUD/Lives/life3"));
    EXPECT_TRUE(Shown("HUD/Lives/life2"));
}

}  // namespace
