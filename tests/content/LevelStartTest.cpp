// The first minute of each real level: the aircraft waits on its platform until Play whatever
// the player presses, the fuel alone burns meanwhile (from the take-off announcement 1 s after
// the level loads), and after Play every aircraft flies with its aerodynamic correction back
// once its soft start is over.

#include "app/BuildPaths.h"
#include "tests/support/GameTest.h"

#include "game/aircraft/AeroplaneController.h"
#include "game/core/MainManager.h"
#include "game/core/UIEventsPublisher.h"
#include "game/level/FuelController.h"
#include "game/level/GameProgressTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Prefs.h"

#include <fstream>
#include <string>

using namespace Skylark;

namespace {

constexpr const char* kLevels[] = {"Level1", "Level2", "Level3"};
constexpr double kFrame = 1.0 / 60.0;

class LevelStart : public testing_support::GameTest,
                   public ::testing::WithParamInterface<const char*> {
protected:
    LevelStart() : GameTest({}, app::build::ContentDir()) {}

    // Loads the level and runs its first frame; returns the game time it loaded at.
    double Load(const std::string& level, int selectedCar = 0) {
        engine::Prefs::SetInt("SELECTED_CAR", selectedCar);
        engine().scenes().LoadNow(level);
        double loadedAt = engine::Time::time();
        Step();
        return loadedAt;
    }
    static engine::GameObject* Aircraft() {
        return engine::GameObject::FindGameObjectsWithTag("Player").front();
    }
    static FuelController* Fuel() { return engine::FindObjectOfType<FuelController>(); }
    static void PressPlay() { engine::FindObjectOfType<UIEventsPublisher>()->PublishPlay(); }
    // An object by a path of names from a root object, shown in the hierarchy.
    static bool Shown(const std::string& path) {
        size_t slash = path.find('/');
        engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
        engine::Transform* found = root ? root->transform().Find(path.substr(slash + 1)) : nullptr;
        return found && found->gameObject().activeInHierarchy();
    }

    // The aircraft's own correction, as its prefab sets it.
    static float PrefabAerodynamicEffect(int selectedCar) {
        std::ifstream file(std::string(app::build::ContentDir()) + "/prefabs/plane" +
                           std::to_string(selectedCar + 1) + ".json");
        engine::Json prefab = engine::Json::parse(file);
        for (const auto& component : prefab["objects"][0]["components"])
            if (component["type"] == "AeroplaneController")
                return component["m_AerodynamicEffect"].get<float>();
        ADD_FAILURE() << "plane" << selectedCar + 1 << " sets no aerodynamic effect";
        return 0;
    }
};

TEST_P(LevelStart, WithoutPlayTheAircraftStaysOnItsPlatformAndOnlyTheFuelBurns) {
    engine::Prefs::SetInt("TUTORIAL", 1);
    Load(GetParam());
    engine::GameObject* aircraft = Aircraft();
    engine::Vector3 start = aircraft->transform().position();
    // A newcomer presses what they find before they find Play.
    for (const char* key : {"up", "left", "space"})
        runtime->input().KeyDown(key);
    StepSeconds(20, kFrame);

    EXPECT_LT(glm::length(aircraft->transform().position() - start), 0.3f);
    EXPECT_LT(glm::length(aircraft->GetComponent<engine::Rigidbody>()->velocity()), 0.1f);
    EXPECT_EQ(aircraft->GetComponent<AeroplaneController>()->Throttle(), 0.0f)
        << "the engine idles";
    for (const char* event : {"RegisterPickup", "RegisterHit", "RESET", "HandleLevelFailed"})
        EXPECT_FALSE(log.Contains(event)) << event;
    auto* tracker = engine::FindObjectOfType<GameProgressTracker>();
    EXPECT_EQ(GetField(*tracker, "life"), 3);
    // Burning since the take-off announcement, 1 s after the level loaded.
    float rate = Fuel()->consumptionRate;
    EXPECT_NEAR(Fuel()->fuelAmount(), 1 - rate * 0.01f * 19, 0.005f);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Left on the start menu, the level fails for fuel once the tank has burnt from the take-off
// announcement on; the first level ever started shows the tutorial for 5 s, which holds the fuel.
TEST_P(LevelStart, LeftOnTheStartMenuItFailsForFuelAfterOneSecondAndTheTank) {
    for (bool firstEver : {false, true}) {
        SCOPED_TRACE(firstEver ? "first level ever" : "tutorial seen");
        engine::Prefs::SetInt("TUTORIAL", firstEver ? 0 : 1);
        log.Clear();
        double loadedAt = Load(GetParam());
        double tank = 100 / Fuel()->consumptionRate;
        double failedAfter = -1;
        while (failedAfter < 0 && engine::Time::time() - loadedAt < 80) {
            Step();
            if (log.Contains("HandleLevelFailed: 0")) failedAfter = engine::Time::time() - loadedAt;
        }
        EXPECT_NEAR(failedAfter, 1 + (firstEver ? 5 : 0) + tank, 0.05);
        EXPECT_FALSE(log.Contains("HandleLevelFailed: 1"));
        EXPECT_FALSE(log.Contains("RESET"));
    }
}

// Every aircraft of every level: no correction for the 3 s after Play, its own value after.
TEST_P(LevelStart, AfterPlayEveryAircraftGetsItsAerodynamicCorrectionBack) {
    for (int car = 0; car < 5; ++car) {
        SCOPED_TRACE("plane" + std::to_string(car + 1));
        Load(GetParam(), car);
        StepSeconds(4, kFrame);  // standing long enough for a start routine to have ended
        auto* flight = Aircraft()->GetComponent<AeroplaneController>();
        PressPlay();
        StepSeconds(2.9, kFrame);
        EXPECT_EQ(flight->AerodynamicEffect(), 0.0f);
        StepSeconds(0.2, kFrame);
        EXPECT_FLOAT_EQ(flight->AerodynamicEffect(), PrefabAerodynamicEffect(car));
        StepSeconds(10, kFrame);
        EXPECT_FLOAT_EQ(flight->AerodynamicEffect(), PrefabAerodynamicEffect(car));
        EXPECT_GT(flight->ForwardSpeed(), 25) << "flying";
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The desktop shows the keys' hint and choices, a phone its stick, BRAKE button and choices, and
// a finger on the desktop's screen brings the phone's for the rest of the run.
TEST_P(LevelStart, ShowsTheControlsOfTheMachineItRunsOn) {
    struct Case {
        const char* name;
        const char* mobile;
        bool touch;
        bool phoneLayout;
    };
    for (Case c : {Case{"desktop", "false", false, false}, Case{"phone", "true", false, true},
                   Case{"desktop touched", "false", true, true}}) {
        SCOPED_TRACE(c.name);
        Restart({std::string("mobile=") + c.mobile});
        Load(GetParam());
        PressPlay();
        if (c.touch) runtime->input().TouchDown(1, 5, 5);
        Step(2);
        engine::FindObjectOfType<GameProgressTracker>()->ShowControls();
        Step();
        for (const char* phone : {"FlightControls/Phone/Touch/Stick", "FlightControls/Phone/Brakes",
                                  "ControlsPanel/Panel/Card/Phone/Tilt"})
            EXPECT_EQ(Shown(phone), c.phoneLayout) << phone;
        for (const char* keys :
             {"FlightControls/Keys/Hint", "ControlsPanel/Panel/Card/Keys/Classic"})
            EXPECT_EQ(Shown(keys), !c.phoneLayout) << keys;
        EXPECT_TRUE(Shown("ControlsPanel/Panel/Card/" +
                          std::string(c.phoneLayout ? "Phone" : "Keys") + "/InversePitch"));
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStart, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
