// What the real levels tell the player: a warning before the aircraft leaves the bounds, why a
// life was lost, why the level failed with the pickups taken and the best score, and why a
// revive did not come.

#include "tests/content/LevelFlight.h"

#include "game/core/MainManager.h"
#include "game/level/FuelController.h"
#include "game/level/LevelFailController.h"
#include "game/level/PickupSphere.h"
#include "game/level/RevivePermissionProvider.h"
#include "game/presentation/FlightMessages.h"

#include "engine/core/Bounds.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"

#include <optional>

namespace {

using namespace level_flight;
using Skylark::FlightMessages;

class LevelMessages : public LevelFlight {
protected:
    explicit LevelMessages(std::vector<std::string> platform = {})
        : LevelFlight(std::move(platform)) {}

    static std::string TextAt(const std::string& path) {
        engine::GameObject* object = Find(path);
        return object ? object->GetComponent<engine::Text>()->text : "(missing " + path + ")";
    }
    // Steps until the log holds a line, for at most `seconds`; whether it came.
    bool StepUntilLogged(const std::string& line, double seconds) {
        for (double waited = 0; waited < seconds; waited += kFrame) {
            if (log.Contains(line)) return true;
            Step(1, kFrame);
        }
        return log.Contains(line);
    }
    // The failure sequence to its end: the fail menu, then its Give up.
    void GiveUpOnTheFailMenu() {
        StepSeconds(4, kFrame);
        ASSERT_TRUE(Shown("FailMenu/Menu")) << "the fail menu";
        engine::FindObjectOfType<Skylark::LevelFailController>()->EndGame();
        Step(2, kFrame);
        ASSERT_TRUE(Shown("EndPopup/Popup")) << "the end popup";
    }
    static std::string BestKey() {
        return "BEST_SCORE_" + engine::SceneManager::GetActiveScene().name();
    }
};

// Heading straight out through a face of the bounds that no other volume covers.
TEST_P(LevelMessages, NearTheBoundsItSaysTurnBackAndTheResetSaysWhy) {
    StepSeconds(6, kFrame);
    EXPECT_FALSE(Shown("HUD/Messages/TurnBack")) << "on the route";
    std::vector<engine::Bounds> volumes;
    for (engine::GameObject* volume : engine::GameObject::FindGameObjectsWithTag("LevelBounds"))
        volumes.push_back(volume->GetComponent<engine::Collider>()->bounds());
    auto inside = [&](const engine::Vector3& point) {
        for (const engine::Bounds& volume : volumes)
            if (volume.Contains(point)) return true;
        return false;
    };
    engine::Vector3 at = Aircraft()->transform().position();
    std::optional<engine::Vector3> start, way;
    for (const engine::Bounds& volume : volumes) {
        if (!volume.Contains(at)) continue;
        for (engine::Vector3 out : {engine::Vector3{1, 0, 0}, engine::Vector3{-1, 0, 0},
                                    engine::Vector3{0, 0, 1}, engine::Vector3{0, 0, -1}}) {
            engine::Vector3 face = volume.center + out * glm::dot(volume.extents, glm::abs(out));
            face.y = at.y;
            if (volume.Contains(face - out * 60.0f) && !inside(face + out * 30.0f) && !start)
                start = face - out * 60.0f, way = out;
        }
    }
    ASSERT_TRUE(start) << "a face of the bounds to leave by";
    Aircraft()->transform().SetPosition(*start);
    Aircraft()->transform().SetRotation(engine::LookRotation(*way));
    bool warned = false;
    while (!log.Contains("RESET") && engine::Time::time() < 60) {
        Body()->SetVelocity(*way * 25.0f);
        Step(1, kFrame);
        bool out = !inside(Aircraft()->transform().position());
        if (!out && Shown("HUD/Messages/TurnBack")) warned = true;
    }
    EXPECT_TRUE(warned) << "warned while still inside";
    Step(2, kFrame);
    EXPECT_TRUE(Shown("HUD/Messages/LifeLost"));
    EXPECT_EQ(TextAt("HUD/Messages/LifeLost/Text"), "OUT OF BOUNDS\n2 LIVES LEFT");
    EXPECT_FALSE(Shown("HUD/Messages/TurnBack")) << "back at the start";
    StepSeconds(3, kFrame);
    EXPECT_FALSE(Shown("HUD/Messages/LifeLost")) << "for a few seconds only";
}

// Flown into scenery at speed: the crash's reset says so.
TEST_P(LevelMessages, ACrashSaysSoWithTheLivesLeft) {
    StepSeconds(6, kFrame);
    // A steep face: solid a few metres ahead from the gear to above the fuselage.
    std::optional<Backing> wall = FindScenery([](const Backing& found) {
        for (float height : {-1.0f, 1.0f, 3.0f})
            if (!engine::Physics::Raycast(found.spot + engine::Vector3{0, height, 0}, found.way, 8))
                return false;
        return true;
    });
    ASSERT_TRUE(wall);
    engine::Vector3 start = wall->spot - wall->way * 20.0f;
    Aircraft()->transform().SetPosition(start);
    Aircraft()->transform().SetRotation(engine::LookRotation(wall->way));
    for (int frame = 0; frame < 120 && !log.Contains("RegisterCrash"); ++frame) {
        Body()->SetVelocity(wall->way * 30.0f);
        Step(1, kFrame);
    }
    ASSERT_TRUE(log.Contains("RegisterCrash"));
    ASSERT_TRUE(StepUntilLogged("RESET", 2));
    Step(2, kFrame);
    EXPECT_TRUE(Shown("HUD/Messages/LifeLost"));
    EXPECT_EQ(TextAt("HUD/Messages/LifeLost/Text"), "CRASHED\n2 LIVES LEFT");
}

// Out of fuel: the popup says so, counts the pickups and shows the best score kept.
TEST_P(LevelMessages, TheEndPopupOfAFuelFailureSaysWhyAndCountsThePickups) {
    engine::Prefs::SetInt(BestKey(), 700);
    StepSeconds(2, kFrame);
    auto* fuel = engine::FindObjectOfType<Skylark::FuelController>();
    SetField(*fuel, "fuelAmount", 0.001);
    ASSERT_TRUE(StepUntilLogged("HandleLevelFailed: 0", 2));
    GiveUpOnTheFailMenu();
    EXPECT_TRUE(Shown("EndPopup/Popup/Card/Cause"));
    EXPECT_EQ(TextAt("EndPopup/Popup/Card/Cause"), "OUT OF FUEL");
    int total = static_cast<int>(engine::FindObjectsOfType<Skylark::PickupSphere>().size());
    EXPECT_EQ(TextAt("EndPopup/Popup/Card/Summary/Pickups"),
              "PICKUPS 0 / " + std::to_string(total));
    EXPECT_EQ(TextAt("EndPopup/Popup/Card/Summary/Best"), "BEST SCORE 700");
    EXPECT_EQ(engine::Prefs::GetInt(BestKey()), 700) << "a level that scored nothing keeps it";
}

// Three lives lost: the popup gives the lives as the cause.
TEST_P(LevelMessages, TheEndPopupOfALivesFailureSaysWhy) {
    StepSeconds(2, kFrame);
    for (int lost = 0; lost < 3; ++lost) {
        MainManager::Instance()->bLostLife = true;
        Step(2, kFrame);
        if (lost == 1) EXPECT_EQ(TextAt("HUD/Messages/LifeLost/Text"), "1 LIFE LEFT");
    }
    ASSERT_TRUE(StepUntilLogged("HandleLevelFailed: 1", 2));
    GiveUpOnTheFailMenu();
    EXPECT_EQ(TextAt("EndPopup/Popup/Card/Cause"), "NO LIVES LEFT");
}

// Every pickup collected: no cause, every pickup counted, and a better score becomes the best.
TEST_P(LevelMessages, TheEndPopupOfACompletedLevelCountsEveryPickupAndKeepsTheBestScore) {
    engine::Prefs::SetInt(BestKey(), 700);
    StepSeconds(2, kFrame);
    std::vector<Skylark::PickupSphere*> pickups =
        engine::FindObjectsOfType<Skylark::PickupSphere>();
    for (Skylark::PickupSphere* pickup : pickups)
        pickup->OnTriggerEnter(*Aircraft()->GetComponentInChildren<engine::Collider>());
    Step(2, kFrame);
    ASSERT_TRUE(Shown("EndPopup/Popup"));
    EXPECT_FALSE(Shown("EndPopup/Popup/Card/Cause"));
    std::string count = std::to_string(pickups.size());
    EXPECT_EQ(TextAt("EndPopup/Popup/Card/Summary/Pickups"), "PICKUPS " + count + " / " + count);
    int score = MainManager::Instance()->iCurrentScore;
    ASSERT_GT(score, 700);
    EXPECT_EQ(TextAt("EndPopup/Popup/Card/Summary/Best"), "BEST SCORE " + std::to_string(score));
    EXPECT_EQ(engine::Prefs::GetInt(BestKey()), score);
}

// A video that gave no revive says why on the fail menu, until the player tries again.
TEST_P(LevelMessages, AVideoWithoutTheRewardSaysWhyOnTheFailMenu) {
    struct Case {
        const char* outcome;
        const char* notice;
    };
    for (Case c : {Case{"close", "No revive: the video was closed early"},
                   Case{"fail", "No revive: the video could not be shown"}}) {
        SCOPED_TRACE(c.outcome);
        Restart({std::string("ad=") + c.outcome});
        StartLevel();
        StepSeconds(2, kFrame);
        SetField(*engine::FindObjectOfType<Skylark::FuelController>(), "fuelAmount", 0.001);
        ASSERT_TRUE(StepUntilLogged("HandleLevelFailed: 0", 2));
        StepSeconds(4, kFrame);
        ASSERT_TRUE(Shown("FailMenu/Menu"));
        EXPECT_FALSE(Shown("FailMenu/Menu/Card/Notice"));
        auto* revive = engine::FindObjectOfType<Skylark::RevivePermissionProvider>();
        revive->RequestRevive();
        Step(3, kFrame);
        EXPECT_TRUE(Shown("FailMenu/Menu/Card/Notice"));
        EXPECT_EQ(TextAt("FailMenu/Menu/Card/Notice"), c.notice);
        EXPECT_TRUE(Shown("FailMenu/Menu")) << "the menu stays for another try";
        revive->RequestRevive();
        EXPECT_FALSE(Shown("FailMenu/Menu/Card/Notice")) << "trying again clears it";
        Step(3, kFrame);
        EXPECT_TRUE(Shown("FailMenu/Menu/Card/Notice"));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelMessages, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param); });

// The words for a lost life, by what happened and the lives left.
TEST(LifeLostMessage, SaysWhatHappenedAndTheLivesLeft) {
    struct Case {
        bool crashed, outOfBounds;
        int livesLeft;
        const char* expected;
    };
    for (Case c :
         {Case{true, false, 2, "CRASHED\n2 LIVES LEFT"},
          Case{false, true, 1, "OUT OF BOUNDS\n1 LIFE LEFT"},
          Case{true, true, 1, "OUT OF BOUNDS\n1 LIFE LEFT"}, Case{false, false, 2, "2 LIVES LEFT"},
          Case{true, false, 0, "CRASHED\nNO LIVES LEFT"}})
        EXPECT_EQ(FlightMessages::LifeLostMessage(c.crashed, c.outOfBounds, c.livesLeft),
                  c.expected);
}

}  // namespace
