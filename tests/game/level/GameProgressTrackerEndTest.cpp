// The end of a level: completion, the end popup (what it shows, stores and submits, the flight
// HUD it hides, the end-of-level pause it asks for) and what changes nothing afterwards.

#include "tests/game/level/LevelFixture.h"

#include "game/level/FuelController.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/ScreenFade.h"

#include <gmock/gmock.h>

using namespace Skylark;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Each test stores totals, starts a level from a list of pickup types and ends it by collecting
// all of them or by calling the tracker. The results are then read from the popup, the hub, the
// stored totals and the log. The service runs signed in, which the tests that expect a successful
// score submission rely on.
class GameProgressTrackerEndTest : public testing_support::LevelFixture {
protected:
    GameProgressTrackerEndTest() : LevelFixture({"signed_in=true"}) {}

    // The player's store as another process would find it on the disk, without this run's
    // unsaved changes.
    int OnDisk(const char* key) {
        // A second store on the same file sees only what was saved. The default of -1 keeps a
        // missing key apart from a total of zero.
        engine::PrefsStore reader(TempDir() / "prefs.db");
        return reader.GetInt(key, -1);
    }

    // Collects the pickups from index 0 upwards. Taking the last one completes the level, so the
    // count must match the level's list where a test wants the end popup.
    void CollectAll(int count) {
        for (int i = 0; i < count; ++i)
            Collect(Pickup(i));
    }
};

TEST_F(GameProgressTrackerEndTest, ACompletedLevelShowsStoresAndSubmitsItsScore) {
    // Stars, diamonds and score, in this order; they are stored before the level starts because it
    // builds on them.
    StoreTotals(10, 2, 1000);
    TutorialSeen();
    // Three stars and a diamond. A star is worth 100 points and a diamond 500, so the level scores
    // 3 * 100 + 500 = 800 and the total becomes 1000 + 800 = 1800.
    StartLevel({{0}, {0}, {1}, {0}});
    CollectAll(4);

    EXPECT_THAT(LinesStartingWith("ShowEndPopup: "), ElementsAre("ShowEndPopup: True True"));
    EXPECT_EQ(TextOf("EndScore"), "800");
    EXPECT_EQ(TextOf("EndTotalScore"), "1800");
    EXPECT_EQ(Stored("TOTAL_STAR"), 13);
    EXPECT_EQ(Stored("TOTAL_DIAMOND"), 3);
    EXPECT_EQ(Stored("TOTAL_SCORE"), 1800);
    EXPECT_TRUE(Active("WinPopup"));
    EXPECT_TRUE(Active("Completed"));
    EXPECT_TRUE(Active("CompletedButtons"));
    EXPECT_FALSE(Active("Failed"));
    EXPECT_FALSE(Active("FailedButtons"));
    EXPECT_TRUE(Active("Highscore"));
    for (const char* hudPart : {"Lives", "Fuel", "Item", "PauseButton", "MobileControls"})
        EXPECT_FALSE(Active(hudPart)) << hudPart;
    EXPECT_TRUE(hub()->bDoPause);
    // This flag is set after a completed level too, not only after a failed one.
    EXPECT_TRUE(hub()->bFailed);

    Step(1);  // the games service answers on the next frame
    // The pause controller froze the aircraft; game time runs on under the popup.
    EXPECT_FALSE(hub()->bDoPause);
    EXPECT_TRUE(hub()->bPaused);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Active("PausePanel"));
    EXPECT_TRUE(log.Contains("Score 1800 to leaderboard skylark_total_score: Success"));
    EXPECT_THAT(LinesStartingWith("Submit score result: "),
                ElementsAre("Submit score result: True message:Success"));
}

TEST_F(GameProgressTrackerEndTest, TheTotalsAreOnTheDiskAsSoonAsThePopupShows) {
    StoreTotals(10, 2, 1000);
    TutorialSeen();
    // Saving first means that any unsaved change found later must come from the level itself.
    engine::Prefs::Save();
    StartLevel({{0}, {1}});
    CollectAll(2);
    // Were the game killed now, the level's stars, diamonds and score would be kept.
    EXPECT_FALSE(engine::Prefs::Installed()->hasUnsavedChanges());
    EXPECT_EQ(OnDisk("TOTAL_STAR"), 11);
    EXPECT_EQ(OnDisk("TOTAL_DIAMOND"), 3);
    EXPECT_EQ(OnDisk("TOTAL_SCORE"), 1600);
}

TEST_F(GameProgressTrackerEndTest, AFailedLevelWithoutScoreSubmitsNothingAndKeepsTheTotals) {
    StoreTotals(10, 2, 1000);
    TutorialSeen();
    StartLevel({{0}, {1}});
    Collect(Pickup(1));  // a diamond, but no points this time
    // Wipes the points the diamond brought, so the level ends with a diamond but without a score.
    // That combination must still store the diamond, yet show no highscore and submit nothing.
    hub()->iCurrentScore = 0;
    engine::Time::SetTimeScale(0);  // the fail menu stopped time
    tracker()->ShowEndPopup(false, false);

    EXPECT_THAT(LinesStartingWith("ShowEndPopup: "), ElementsAre("ShowEndPopup: False False"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(TextOf("EndScore"), "0");
    EXPECT_EQ(TextOf("EndTotalScore"), "1000");
    EXPECT_FALSE(Active("Highscore"));
    EXPECT_TRUE(Active("Failed"));
    EXPECT_TRUE(Active("FailedButtons"));
    EXPECT_FALSE(Active("Completed"));
    EXPECT_FALSE(Active("CompletedButtons"));
    EXPECT_TRUE(Active("WinPopup"));
    // The diamond collected before the failure stays in the totals.
    EXPECT_EQ(OnDisk("TOTAL_STAR"), 10);
    EXPECT_EQ(OnDisk("TOTAL_DIAMOND"), 3);
    EXPECT_EQ(OnDisk("TOTAL_SCORE"), 1000);
    // The service answers on the next frame, so three frames would be enough for an unwanted
    // submission to appear.
    Step(3);
    EXPECT_THAT(LinesStartingWith("Submit score result: "), IsEmpty());
    EXPECT_THAT(LinesStartingWith("Score "), IsEmpty());
}

TEST_F(GameProgressTrackerEndTest, AFailedLevelThatScoredAddsItsScoreToTheTotal) {
    StoreTotals(0, 0, 250);
    TutorialSeen();
    StartLevel({{0}, {0}});
    // One star brings 100 points, and 250 + 100 = 350 is what the failed level must still store
    // and submit.
    Collect(Pickup(0));
    tracker()->ShowEndPopup(false, false);
    EXPECT_TRUE(Active("Highscore"));
    EXPECT_EQ(TextOf("EndTotalScore"), "350");
    EXPECT_EQ(OnDisk("TOTAL_SCORE"), 350);
    EXPECT_EQ(OnDisk("TOTAL_STAR"), 1);
    Step(1);
    EXPECT_TRUE(log.Contains("Score 350 to leaderboard skylark_total_score: Success"));
}

TEST_F(GameProgressTrackerEndTest, AfterThePopupNothingMoreHappensInTheLevel) {
    TutorialSeen();
    StartLevel({{0}, {0}});
    auto* fuelModel = engine::FindObjectOfType<FuelController>();
    CollectAll(2);
    // If the popup had not appeared, the checks below would pass or fail for the wrong reason.
    ASSERT_EQ(log.Count("ShowEndPopup: "), 1);
    EXPECT_FALSE(fuelModel->enabled());
    int lifeBefore = GetField(*tracker(), "life").get<int>();

    // While the level runs, the tracker would take up this flag and deduct a life. After the end
    // the flag must stay set and the life count unchanged, which shows that the tracker no longer
    // handles it.
    hub()->bLostLife = true;  // a crash after the end
    tracker()->RegisterLevelComplete();
    Step(5);
    EXPECT_EQ(log.Count("ShowEndPopup: "), 1);
    EXPECT_EQ(GetField(*tracker(), "life").get<int>(), lifeBefore);
    EXPECT_TRUE(hub()->bLostLife);
    EXPECT_EQ(Stored("TOTAL_STAR"), 2);
}

TEST_F(GameProgressTrackerEndTest, ACompletionWhileTheLevelIsFailingIsIgnored) {
    TutorialSeen();
    StartLevel({{0}});
    hub()->bFailed = true;  // the fail sequence is running
    // The only pickup, so collecting it would normally complete the level and open the popup.
    Collect(Pickup(0));
    EXPECT_EQ(log.Count("ShowEndPopup: "), 0);
    EXPECT_TRUE(engine::FindObjectOfType<FuelController>()->enabled());
    EXPECT_FALSE(Active("WinPopup"));
}

TEST_F(GameProgressTrackerEndTest, AnOverrideOfTheCompletionRunsInsteadOfTheEndPopup) {
    // Counts completions without calling the base method, so the end popup can only appear if
    // something bypasses the override.
    struct CountingTracker : GameProgressTracker {
        int completions = 0;
        void RegisterLevelComplete() override { ++completions; }
    };
    TutorialSeen();
    StartLevel({{0}});
    engine::Destroy(tracker());
    // The original tracker gets a frame to disappear before its replacement is added, and the
    // replacement gets one to start before the pickup is collected.
    Step(1);
    auto* counting = Named("LevelScripts")->AddComponent<CountingTracker>();
    Step(1);
    Collect(Pickup(0));
    EXPECT_EQ(counting->completions, 1);
    EXPECT_EQ(log.Count("ShowEndPopup: "), 0);
}

TEST_F(GameProgressTrackerEndTest, TheMenuButtonsLeaveForTheMenuThroughAWhiteFade) {
    struct Case {
        // A pointer to the button's method, so both buttons run through the same checks.
        void (GameProgressTracker::*button)();
        const char* logged;
    };
    const Case cases[] = {{&GameProgressTracker::GoMainMenu, "GoMainMenu"},
                          {&GameProgressTracker::GoNext, "GoNext"}};
    // The previous round ended in the menu, so each one starts the level again.
    for (const Case& c : cases) {
        TutorialSeen();
        StartLevel({{0}, {0}});
        // The button has to set the scale back to 1 itself, since the level was left with time
        // stopped.
        engine::Time::SetTimeScale(0);  // the player's pause or the fail menu
        (tracker()->*c.button)();
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        engine::ScreenFade* fade = engine::ScreenFade::current();
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->color, (engine::Color{1, 1, 1, 1}));
        EXPECT_FLOAT_EQ(fade->duration, 0.5f);
        // After 0.2 seconds the fade of half a second is still running, so the level must still be
        // active. After 0.8 seconds the menu must be loaded and the fade gone.
        StepSeconds(0.2);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Level1");
        StepSeconds(0.6);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu") << c.logged;
        EXPECT_EQ(engine::ScreenFade::current(), nullptr);
    }
}

TEST_F(GameProgressTrackerEndTest, ARestartBeginsFromTheSavedTotalsWithEveryFlagClear) {
    StoreTotals(10, 2, 1000);
    TutorialSeen();
    StartLevel({{0}, {1}});
    CollectAll(2);
    Step(2);
    // Flags and time scale are dirtied by hand on top of what the finished level left behind, so
    // the restart has something to clear.
    hub()->bLostLife = true;
    hub()->bGrantRevive = true;
    engine::Time::SetTimeScale(0);
    tracker()->Restart();
    EXPECT_TRUE(log.Contains("Restart"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    StepSeconds(1);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Level1");
    // Still the one popup from before the restart, so the new run did not complete at once.
    EXPECT_EQ(log.Count("ShowEndPopup: "), 1);
    // The hub is fetched again after the reload, so the flags read are those of the restarted
    // level.
    MainManager* state = hub();
    for (bool flag : {state->bCrashed, state->bLostLife, state->bGrantRevive, state->bDoPause,
                      state->bPaused, state->bRevived, state->bFailed, state->bGameOver,
                      state->bGiveLife, state->bReset, state->bInfo})
        EXPECT_FALSE(flag);
    EXPECT_EQ(state->iCurrentScore, 0);
    // The totals include the finished level: 10 + 1 stars, 2 + 1 diamonds and 1000 + 600 points.
    // Only the current score begins at zero.
    EXPECT_EQ(state->iTotalStar, 11);
    EXPECT_EQ(state->iTotalDiamond, 3);
    EXPECT_EQ(state->iTotalScore, 1600);
    EXPECT_EQ(TextOf("Stars"), "11");
    EXPECT_TRUE(engine::FindObjectOfType<FuelController>()->enabled());
    EXPECT_FALSE(Active("WinPopup"));
}

}  // namespace
