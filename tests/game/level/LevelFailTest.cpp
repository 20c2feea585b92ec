// A failed level: the slow-motion fade to a stop, the revive offer for the cause, a revive by
// rewarded video or for free, and the failed end popup after a second failure.

#include "tests/game/level/LevelFixture.h"

#include "game/level/FuelController.h"
#include "game/level/LevelFailController.h"
#include "game/level/RevivePermissionProvider.h"

#include "engine/render/Bloom.h"
#include "engine/ui/CanvasGroup.h"

#include <gmock/gmock.h>

using namespace testing_support;
using namespace Skylark;
using testing::ElementsAre;

namespace {

// These ids, and 70 for the detector, lie between the planes (51 to 55) and the pickups (from
// 100), so they do not clash with the level's own objects.
constexpr int kFailController = 60, kFailMenu = 61, kLifeButton = 62, kLifeImage = 63,
              kFuelButton = 64, kFuelImage = 65, kCamera = 66;

// Adds the failure objects to the ordinary level: a camera with or without bloom, the fail menu,
// the controller with its revive provider, and a take-off detector. Derived fixtures differ only
// in the flags that decide how a rewarded video ends.
class LevelFailTest : public LevelFixture {
protected:
    explicit LevelFailTest(std::vector<std::string> platform = {}) : LevelFixture(std::move(platform)) {}

    void Start(bool withBloom = true, bool bypassAds = false) {
        TutorialSeen();
        engine::Json camera = Object(kCamera, "Main Camera",
                                     engine::Json::array({{{"type", "Camera"}}}));
        camera["tag"] = "MainCamera";
        // The paid revive test expects these same 0.3 and 0.9 to come back after the revive, so
        // change them together.
        if (withBloom) camera["components"].push_back({{"type", "Bloom"}, {"intensity", 0.3}, {"threshold", 0.9}});
        // The menu and its four children start inactive, so a test can tell the cause of the
        // failure by which of them the controller switched on.
        engine::Json menu = Object(kFailMenu, "FailMenu", engine::Json::array({{{"type", "CanvasGroup"}}}), false);
        menu["children"] = engine::Json::array({Object(kLifeButton, "LifeRevive", nullptr, false),
                                                Object(kLifeImage, "LifeImage", nullptr, false),
                                                Object(kFuelButton, "FuelRevive", nullptr, false),
                                                Object(kFuelImage, "FuelImage", nullptr, false)});
        // The fields hold object ids. The 2 in gameCanvas is the HUD, whose id LevelScene writes
        // as a plain number, so the two must change together.
        engine::Json fail = Object(kFailController, "FailScripts",
                                   engine::Json::array({{{"type", "LevelFailController"},
                                                         {"levelFailMenu", kFailMenu},
                                                         {"lifeReviveButton", kLifeButton},
                                                         {"lifeImage", kLifeImage},
                                                         {"fuelReviveButton", kFuelButton},
                                                         {"fuelImage", kFuelImage},
                                                         {"gameCanvas", 2},
                                                         {"mobileControls", level_ids::kMobileControls}},
                                                        {{"type", "RevivePermissionProvider"},
                                                         {"bypassAdsProvider", bypassAds}}}));
        engine::Json detector = Object(70, "Detector", engine::Json::array({{{"type", "TakeOffPublisher"}}}));
        StartLevel({{0}, {1}}, engine::Json::array({camera, menu, fail, detector}));
        StepUntilGameTime(1.1);  // taken off: the fuel burns
    }

    FuelController* fuel() { return Named("LevelScripts")->GetComponent<FuelController>(); }
    RevivePermissionProvider* revive() { return Named("FailScripts")->GetComponent<RevivePermissionProvider>(); }
    engine::CanvasGroup* menu() { return Named("FailMenu")->GetComponent<engine::CanvasGroup>(); }
    engine::Bloom* bloom() { return Named("Main Camera")->GetComponent<engine::Bloom>(); }
    // Leaves so little fuel that the next frame's burn empties the tank, so the failure comes from
    // the fuel model itself. It needs the aircraft to have taken off, which Start sees to.
    void RunDry() {
        SetField(*fuel(), "fuelAmount", 0.0001f);
        Step(1);
    }
    void LoseTheLastLife() {
        hub()->bGameOver = true;
        Step(1);
    }
    // Frames until the time has stopped (or a limit of real time has passed).
    void UntilStopped(double limit = 5) {
        // The limit counts real time because game time slows down with the fade and would never
        // reach it. On reaching the limit the loop simply returns, so callers must check the time
        // scale or the outcome themselves.
        double until = engine().clock().realtimeSinceStartup() + limit;
        while (engine::Time::timeScale() > 0 && engine().clock().realtimeSinceStartup() < until) Step(1);
    }
};

TEST_F(LevelFailTest, RunningDryFadesToAStopAndOffersTheFuelRevive) {
    Start();
    RunDry();
    // The number is the cause: 0 for an empty tank here, 1 for the last life in the next test.
    EXPECT_THAT(LinesStartingWith("HandleLevelFailed: "), ElementsAre("HandleLevelFailed: 0"));
    EXPECT_TRUE(hub()->bFailed);
    EXPECT_FALSE(Active("HUD"));
    // activeSelf reads the button's own switch, so the check does not depend on whether the parent
    // menu is showing yet.
    EXPECT_TRUE(Named("FuelRevive")->activeSelf());
    EXPECT_FALSE(Named("LifeRevive")->activeSelf());
    double failedAt = engine().clock().realtimeSinceStartup();
    StepSeconds(0.9);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);  // the fade waits a second first
    // 0.9 + 0.3 = 1.2 seconds, just past the one-second wait, so the menu is up and time has begun
    // to slow.
    StepSeconds(0.3);
    EXPECT_TRUE(Active("FailMenu"));
    EXPECT_LT(engine::Time::timeScale(), 1.0f);
    UntilStopped();
    double took = engine().clock().realtimeSinceStartup() - failedAt;
    // The one-second wait is part of this span, which leaves the fade itself between one and three
    // seconds.
    EXPECT_GT(took, 2.0);
    EXPECT_LT(took, 4.0);
    EXPECT_FLOAT_EQ(menu()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_GT(bloom()->intensity, 1.5f);
    // Nobody has asked for a revive, yet the flag is set: it marks that the offer was made, not
    // that a revive took place.
    EXPECT_TRUE(hub()->bRevived);
}

TEST_F(LevelFailTest, LosingTheLastLifeOffersTheLifeRevive) {
    Start();
    LoseTheLastLife();
    EXPECT_THAT(LinesStartingWith("HandleLevelFailed: "), ElementsAre("HandleLevelFailed: 1"));
    EXPECT_TRUE(Named("LifeRevive")->activeSelf());
    EXPECT_TRUE(Named("LifeImage")->activeSelf());
    EXPECT_FALSE(Named("FuelRevive")->activeSelf());
}

TEST_F(LevelFailTest, TwoFailuresInOneFrameMakeOneSequence) {
    Start();
    // Both causes fall due in the same frame. Both are logged, but the second must not count as
    // the level's second failure, which would end the game instead of offering a revive.
    SetField(*fuel(), "fuelAmount", 0.0001f);
    hub()->bGameOver = true;
    Step(1);
    EXPECT_EQ(LinesStartingWith("HandleLevelFailed: ").size(), 2u);
    UntilStopped();
    // Extra time in which a second sequence, had one been started, would reach EndGame.
    StepSeconds(2);
    EXPECT_EQ(log.Count("LevelFailController EndGame"), 0);
    EXPECT_TRUE(hub()->bRevived);
}

class PaidReviveTest : public LevelFailTest {
protected:
    // The video completes half a second after it is shown, so the test looks at 0.4 seconds and
    // again at 0.6.
    PaidReviveTest() : LevelFailTest({"ad=complete", "ad_delay=0.5"}) {}
};

TEST_F(PaidReviveTest, ACompletedVideoRevivesAndASecondFailureEndsTheLevel) {
    Start();
    RunDry();
    UntilStopped();
    revive()->RequestRevive();
    EXPECT_TRUE(log.Contains("ShowRewardedAd"));
    // The time scale is zero here, so the video's delay cannot be running on scaled game time.
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);  // the video plays over the frozen game
    StepSeconds(0.2);
    Step(2);
    EXPECT_THAT(LinesStartingWith("GiveReward"), ElementsAre("GiveReward"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Active("FailMenu"));
    EXPECT_TRUE(Active("HUD"));
    EXPECT_FALSE(hub()->bFailed);
    // The revive refills the tank to 0.5. The tolerance covers what has burnt in the frames since.
    EXPECT_NEAR(fuel()->fuelAmount(), 0.5f, 0.01f);
    // The bloom eases back rather than jumping, so it gets two seconds to reach the values Start
    // gave it.
    StepSeconds(2);
    EXPECT_NEAR(bloom()->intensity, 0.3f, 1e-5);
    EXPECT_NEAR(bloom()->threshold, 0.9f, 1e-5);

    RunDry();  // the second failure of the level
    StepSeconds(0.5);
    UntilStopped();
    Step(2);
    // The offer was used up by the first failure, so the second goes to the end popup without the
    // menu.
    EXPECT_FALSE(Active("FailMenu"));
    EXPECT_EQ(log.Count("LevelFailController EndGame"), 1);
    EXPECT_THAT(LinesStartingWith("ShowEndPopup: "), ElementsAre("ShowEndPopup: False False"));
    // The end popup appears with time running at normal speed again, although the fade has just
    // slowed the game.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PaidReviveTest, AVideoThatEndsDuringTheSecondFailureRevivesNothing) {
    Start();
    RunDry();
    UntilStopped();
    revive()->RequestRevive();
    StepSeconds(0.6);
    Step(2);
    ASSERT_FALSE(hub()->bFailed);
    // Lets the effects of the first revive settle before the second failure begins.
    StepSeconds(2);

    RunDry();  // the second failure of the level
    StepSeconds(0.2);
    // A second video the player asked for during the first failure ends now.
    hub()->isVideoCompleted = true;
    Step(1);
    // The late reward is logged as refused, and the checks below show that the running sequence
    // still ends the level once.
    EXPECT_THAT(LinesStartingWith("GiveReward"),
                ElementsAre("GiveReward", "GiveReward: no failure to revive"));
    UntilStopped();
    Step(2);
    EXPECT_EQ(log.Count("LevelFailController EndGame"), 1);
    EXPECT_THAT(LinesStartingWith("ShowEndPopup: "), ElementsAre("ShowEndPopup: False False"));
}

class FailedVideoTest : public LevelFailTest {
protected:
    // No delay is given, so three frames are enough for the failure to be reported.
    FailedVideoTest() : LevelFailTest({"ad=fail"}) {}
};

TEST_F(FailedVideoTest, AFailedVideoLeavesTheMenuUp) {
    Start();
    LoseTheLastLife();
    UntilStopped();
    revive()->RequestRevive();
    Step(3);
    EXPECT_TRUE(log.Contains("Reward Failed!"));
    // A failed video changes nothing: the menu stays, the level still counts as failed and time
    // stays stopped.
    EXPECT_TRUE(Active("FailMenu"));
    EXPECT_TRUE(hub()->bFailed);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(LevelFailTest, AFreeReviveComesAtTheEndOfTheFrameAndReopensTheLevel) {
    // The second argument turns on bypassAdsProvider, so the revive is granted without a video.
    Start(true, true);
    LoseTheLastLife();
    UntilStopped();
    revive()->RequestRevive();
    Step(1);
    EXPECT_FALSE(log.Contains("ShowRewardedAd"));
    EXPECT_FALSE(hub()->bFailed);
    // The life may still be waiting in bGiveLife or may already show as Life1, depending on
    // whether the hand-over has run by the end of this frame.
    EXPECT_TRUE(hub()->bGiveLife || Active("Life1"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // The revived level can fail again and end.
    LoseTheLastLife();
    UntilStopped();
    Step(2);
    EXPECT_THAT(LinesStartingWith("ShowEndPopup: "), ElementsAre("ShowEndPopup: False False"));
}

TEST_F(LevelFailTest, WithoutABloomTheMenuShowsOnEveryFailure) {
    Start(false);
    RunDry();
    // 1.1 seconds just passes the one-second wait, and time is already at zero: without a bloom
    // the game stops at once instead of fading.
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Active("FailMenu"));
    // The flag stays false, so the offer is not used up and a later failure would show the menu
    // again.
    EXPECT_FALSE(hub()->bRevived);
}

}  // namespace
