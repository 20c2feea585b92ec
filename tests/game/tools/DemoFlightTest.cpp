// The demo pilot flies the game's levels to their end through the real frame loop, with the
// aircraft the player chose, as a player would: only through the flight axes.

#include "app/BuildPaths.h"
#include "tests/support/GameTest.h"

#include "game/core/MainManager.h"
#include "game/core/UIEventsPublisher.h"
#include "game/level/FuelController.h"
#include "game/level/PickupSphere.h"
#include "game/level/StartLevelController.h"
#include "game/menu/SelectorManager.h"
#include "game/tools/DemoPilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/Physics.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"

#include <string>

using namespace Skylark;

namespace {

// Frames as the game runs them; the physics steps every 0.02 s.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kGiveUpSeconds = 200;

class DemoFlight : public testing_support::GameTest {
protected:
    DemoFlight() : GameTest({}, app::build::ContentDir()) {}

    DemoPilot* StartLevel(const std::string& level, int selectedCar, bool pilotOn = true) {
        engine::Prefs::SetInt("SELECTED_CAR", selectedCar);
        engine().scenes().LoadNow(level);
        auto* pilot = engine::FindObjectOfType<DemoPilot>();
        if (pilot && pilotOn) pilot->SetEnabled(true);
        return pilot;
    }

    engine::GameObject* Aircraft() {
        auto players = engine::GameObject::FindGameObjectsWithTag("Player");
        return players.size() == 1 ? players.front() : nullptr;
    }

    std::string CollectedTypes() const {
        std::string types;
        for (const auto& line : log.Lines())
            if (line.rfind("RegisterPickup: ", 0) == 0) types += line.substr(16) + " ";
        return types;
    }

    static std::string RouteTypes(const DemoPilot& pilot) {
        std::string types;
        for (const auto& stop : pilot.route)
            types += std::to_string(stop->GetComponent<PickupSphere>()->pickup_type) + " ";
        return types;
    }

    // Height of the aircraft over whatever is below it, looking down from just under it.
    static float HeightAboveGround(engine::GameObject& aircraft) {
        engine::Vector3 below = aircraft.transform().position() - engine::Vector3{0, 0.05f, 0};
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(below, {0, -1, 0}, hit)) return 1e9f;
        return hit.distance;
    }
};

struct DemoCase {
    const char* level;
    int selectedCar;
    int pickups;
};

class DemoPilotCompletes : public DemoFlight, public ::testing::WithParamInterface<DemoCase> {};

TEST_P(DemoPilotCompletes, EveryPickupWithinItsFuelAndWithoutACrash) {
    const DemoCase& param = GetParam();
    DemoPilot* pilot = StartLevel(param.level, param.selectedCar);
    ASSERT_NE(pilot, nullptr);
    Step(2, kFrame);
    engine::GameObject* aircraft = Aircraft();
    ASSERT_NE(aircraft, nullptr);
    ASSERT_EQ(aircraft->name(), "plane" + std::to_string(param.selectedCar + 1));

    float lowest = 1e9f;
    bool brakes = false;
    while (!log.Contains("DEMO:") && engine().clock().time() < kGiveUpSeconds) {
        Step(1, kFrame);
        brakes = brakes || engine::VirtualInput::GetButton("Brakes");
        // Once off the deck the pilot keeps clear of the water, the ground and the islands.
        if (engine().clock().time() > 8) lowest = std::min(lowest, HeightAboveGround(*aircraft));
    }

    // The pilot pressed Play on the start menu, and flew the level to its end popup.
    auto* starter = engine::FindObjectOfType<StartLevelController>();
    ASSERT_NE(starter, nullptr);
    EXPECT_TRUE(starter->levelStarted());
    EXPECT_TRUE(log.Contains("ShowEndPopup: True True"));
    EXPECT_EQ(log.Count("RegisterPickup: "), param.pickups);
    // In the order of the level's route.
    EXPECT_EQ(CollectedTypes(), RouteTypes(*pilot));
    EXPECT_TRUE(log.Contains("DEMO: " + std::to_string(param.pickups) + "/" +
                             std::to_string(param.pickups) + " pickups"));
    EXPECT_TRUE(log.Contains(", completed"));
    EXPECT_FALSE(log.Contains("RegisterCrash"));
    EXPECT_FALSE(log.Contains("RESET"));
    EXPECT_GT(lowest, 2.0f);
    EXPECT_FALSE(brakes);
    for (auto* pickup : engine::FindObjectsOfType<PickupSphere>(true))
        EXPECT_TRUE(GetField(*pickup, "_activated").get<bool>()) << pickup->gameObject().name();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, DemoPilotCompletes,
                         ::testing::Values(DemoCase{"Level1", 0, 12}, DemoCase{"Level1", 1, 12},
                                           DemoCase{"Level1", 2, 12}, DemoCase{"Level1", 3, 12},
                                           DemoCase{"Level1", 4, 12}, DemoCase{"Level2", 0, 13},
                                           DemoCase{"Level2", 2, 13}, DemoCase{"Level3", 0, 14},
                                           DemoCase{"Level3", 4, 14}),
                         [](const auto& info) {
                             return std::string(info.param.level) + "_plane" +
                                    std::to_string(info.param.selectedCar + 1);
                         });

// A level started as a player starts it, from the garage's level map, is flown to its end as
// well: whatever the menu leaves behind (the hub it woke, the choice it saved) does not hold the
// pilot back.
class DemoFromTheMenu : public DemoFlight, public ::testing::WithParamInterface<DemoCase> {};

TEST_P(DemoFromTheMenu, CompletesTheLevelChosenThere) {
    const DemoCase& param = GetParam();
    engine::Prefs::SetInt("TOTAL_STAR", 50);
    engine::Prefs::SetInt("CAR_ARRAY" + std::to_string(param.selectedCar), 1);
    engine().scenes().LoadNow("Menu");
    Step(2, kFrame);
    auto* selector = engine::FindObjectOfType<SelectorManager>();
    ASSERT_NE(selector, nullptr);
    for (int i = 0; i < param.selectedCar; ++i)
        selector->SelectNext();
    selector->OnStartClick();
    selector->Select();
    Step(1, kFrame);
    engine::GameObject* map = engine::GameObject::Find("LevelMap");
    ASSERT_NE(map, nullptr);
    engine::Transform* button = map->transform().Find(std::string("Card/") + param.level);
    ASSERT_TRUE(button && button->gameObject().activeInHierarchy());
    button->gameObject().GetComponent<engine::Button>()->Press();
    Step(2, kFrame);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), param.level);
    auto* pilot = engine::FindObjectOfType<DemoPilot>();
    ASSERT_NE(pilot, nullptr);
    pilot->SetEnabled(true);
    Step(1, kFrame);
    ASSERT_NE(Aircraft(), nullptr);
    EXPECT_EQ(Aircraft()->name(), "plane" + std::to_string(param.selectedCar + 1));
    while (!log.Contains("DEMO:") && engine().clock().time() < kGiveUpSeconds)
        Step(1, kFrame);
    EXPECT_TRUE(log.Contains("DEMO: " + std::to_string(param.pickups) + "/" +
                             std::to_string(param.pickups) + " pickups"));
    EXPECT_TRUE(log.Contains(", completed"));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, DemoFromTheMenu,
                         ::testing::Values(DemoCase{"Level1", 3, 12}, DemoCase{"Level2", 1, 13},
                                           DemoCase{"Level3", 2, 14}),
                         [](const auto& info) {
                             return std::string(info.param.level) + "_plane" +
                                    std::to_string(info.param.selectedCar + 1);
                         });

// Without a route the pilot plans one from where the aircraft stands, and still flies the
// whole level.
TEST_F(DemoFlight, WithoutARouteItPlansItsOwn) {
    DemoPilot* pilot = StartLevel("Level1", 0);
    ASSERT_NE(pilot, nullptr);
    std::string authored = RouteTypes(*pilot);
    pilot->route.clear();
    while (!log.Contains("DEMO:") && engine().clock().time() < kGiveUpSeconds)
        Step(1, kFrame);
    EXPECT_TRUE(log.Contains("DEMO: 12/12 pickups, score 2800,"));
    EXPECT_TRUE(log.Contains(", completed"));
    // Taking the nearest pickup ahead each time goes round the coast as the level is laid out.
    EXPECT_EQ(CollectedTypes(), authored);
}

TEST_F(DemoFlight, SwitchedOffItLeavesTheAircraftToThePlayer) {
    DemoPilot* pilot = StartLevel("Level1", 0, false);
    ASSERT_NE(pilot, nullptr);
    StepSeconds(5, kFrame);
    // It does not even press Play: the aircraft waits on its deck.
    engine::GameObject* aircraft = Aircraft();
    ASSERT_NE(aircraft, nullptr);
    EXPECT_NEAR(aircraft->transform().position().z, -55, 0.5f);
    engine::FindObjectOfType<UIEventsPublisher>()->PublishPlay();
    StepSeconds(12, kFrame);
    EXPECT_EQ(engine::VirtualInput::GetAxis("Roll"), 0.0f);
    EXPECT_EQ(engine::VirtualInput::GetAxis("Pitch"), 0.0f);
    // Left alone after Play, the aircraft flies straight on from the deck.
    EXPECT_NEAR(aircraft->transform().position().x, 0, 2);
    EXPECT_GT(aircraft->transform().position().z, 200);
    EXPECT_FALSE(log.Contains("DEMO:"));
}

TEST_F(DemoFlight, SwitchedOffMidFlightItCentresTheStick) {
    DemoPilot* pilot = StartLevel("Level1", 0);
    StepSeconds(12, kFrame);
    EXPECT_TRUE(log.Contains("RegisterPickup"));
    pilot->SetEnabled(false);
    EXPECT_EQ(engine::VirtualInput::GetAxis("Roll"), 0.0f);
    EXPECT_EQ(engine::VirtualInput::GetAxis("Pitch"), 0.0f);
}

// Out of fuel on the first leg: the summary tells the failure, with what was collected.
TEST_F(DemoFlight, ReportsAFailedLevel) {
    ASSERT_NE(StartLevel("Level1", 0), nullptr);
    auto* scripts = engine::GameObject::Find("LevelScripts");
    ASSERT_NE(scripts, nullptr);
    SetField(*scripts->GetComponent<FuelController>(), "consumptionRate", 40);
    StepSeconds(20, kFrame);
    EXPECT_TRUE(log.Contains("DEMO: 0/12 pickups, score 0,")) << log.Lines().back();
    EXPECT_TRUE(log.Contains("failed, out of fuel"));
    EXPECT_EQ(log.Count("DEMO:"), 1);
}

}  // namespace
