// The game's three levels and five aircraft as they ship: each level loads cleanly and holds
// what a flight level needs, and every aircraft takes off from the first level's deck.

#include "app/BuildPaths.h"
#include "tests/support/GameTest.h"

#include "game/aircraft/AeroplaneController.h"
#include "game/core/UIEventsPublisher.h"
#include "game/level/FuelController.h"
#include "game/level/GameProgressTracker.h"
#include "game/level/LevelFailController.h"
#include "game/level/PauseController.h"
#include "game/level/PickupSphere.h"
#include "game/level/StartLevelController.h"
#include "game/presentation/CameraFollow.h"
#include "game/tools/DemoPilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Prefs.h"

#include <set>
#include <string>

using namespace Skylark;

namespace {

// Loads the levels from the game's own content directory and asks the world for the objects,
// components and field values a flight depends on. Tests with a parameter run once for each level,
// others on the same fixture loop over levels or aircraft themselves, and a plain test reads the
// build list without starting the engine. The chosen aircraft reaches a level through a stored
// preference, which has to be written before the level is loaded. Each test that runs the engine
// also requires a log without errors.
constexpr const char* kLevels[] = {"Level1", "Level2", "Level3"};
constexpr const char* kBoundsTag = "LevelBounds";

class LevelContent : public testing_support::GameTest,
                     public ::testing::WithParamInterface<const char*> {
protected:
    LevelContent() : GameTest({}, app::build::ContentDir()) {}
};

TEST(LevelBuildList, PutsTheLevelsAfterStartupAndTheMenus) {
    std::ifstream file(std::string(app::build::ContentDir()) + "/build.json");
    engine::Json list = engine::Json::parse(file);
    std::vector<std::string> scenes = list["scenes"];
    // Stops the test before the fixed indexes 0 to 5 are read from a shorter list. More scenes may
    // follow the sixth.
    ASSERT_GE(scenes.size(), 6u);
    EXPECT_EQ(scenes[0], "Startup");
    EXPECT_EQ(scenes[1], "Menu");
    EXPECT_EQ(scenes[2], "_Menu_VR");
    EXPECT_EQ(scenes[3], "Level1");
    EXPECT_EQ(scenes[4], "Level2");
    EXPECT_EQ(scenes[5], "Level3");
    EXPECT_EQ(list["demo"], "Level1");
}

TEST_P(LevelContent, LoadsWithEverythingAFlightLevelNeeds) {
    engine().scenes().LoadNow(GetParam());
    // Gives the level's scripts a few frames to start, so that errors they log and counts they
    // make are there to check.
    Step(3);
    // GoogleTest evaluates the message only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    engine::GameObject* scripts = engine::GameObject::Find("LevelScripts");
    ASSERT_NE(scripts, nullptr);
    EXPECT_NE(scripts->GetComponent<FuelController>(), nullptr);
    EXPECT_NE(scripts->GetComponent<GameProgressTracker>(), nullptr);
    // The level opens on its start menu and waits for Play.
    auto* starter = scripts->GetComponent<StartLevelController>();
    ASSERT_NE(starter, nullptr);
    // Both are checked: the level must not be set to start by itself, and must not have started in
    // the frames just stepped.
    EXPECT_FALSE(starter->playOnStart);
    EXPECT_FALSE(starter->levelStarted());
    EXPECT_NE(engine::GameObject::Find("MainMenu"), nullptr);
    // The interface is wired in: the flight display, the fail menu and the pause panel.
    auto* tracker = scripts->GetComponent<GameProgressTracker>();
    // The references are read by field name, and one that was not assigned in the level reads as
    // null. Renaming a field in the tracker means renaming it here.
    for (const char* field : {"starsText", "diamondsText", "scoreText", "life1", "winPopup",
                              "endScoreText", "controls", "info_popup", "fuel"})
        EXPECT_FALSE(GetField(*tracker, field).is_null()) << field;
    EXPECT_FALSE(
        GetField(*scripts->GetComponent<LevelFailController>(), "levelFailMenu").is_null());
    EXPECT_FALSE(GetField(*scripts->GetComponent<PauseController>(), "pausePanelObject").is_null());
    auto* pilot = scripts->GetComponent<DemoPilot>();
    ASSERT_NE(pilot, nullptr);
    // The demo pilot is part of each level but switched off, so it does not fly in the player's
    // place. Its route needs as many points as the level has pickups.
    EXPECT_FALSE(pilot->enabled());
    EXPECT_EQ(pilot->route.size(), engine::FindObjectsOfType<PickupSphere>().size());

    // Stars and diamonds, 8 to 15 of them, all counted by the level.
    auto pickups = engine::FindObjectsOfType<PickupSphere>();
    EXPECT_GE(pickups.size(), 8u);
    EXPECT_LE(pickups.size(), 15u);
    std::set<int> types;
    for (auto* pickup : pickups)
        types.insert(pickup->pickup_type);
    // Both kinds must occur at least once; how many there are of each is left to the level.
    EXPECT_TRUE(types.count(0) && types.count(1));
    EXPECT_EQ(GetField(*scripts->GetComponent<GameProgressTracker>(), "_numPickupsTotal"),
              static_cast<int>(pickups.size()));

    engine::GameObject* platform = engine::GameObject::FindWithTag("TakeOffPlatform");
    ASSERT_NE(platform, nullptr);
    EXPECT_NE(platform->GetComponent<engine::BoxCollider>(), nullptr);
    auto bounds = engine::GameObject::FindGameObjectsWithTag(kBoundsTag);
    EXPECT_GE(bounds.size(), 2u);
    // A trigger reports the aircraft that enters it, where a solid collider would stop it like a
    // wall.
    for (auto* volume : bounds)
        EXPECT_TRUE(volume->GetComponent<engine::Collider>()->isTrigger);
}

// The level shows the chosen aircraft alone, and the camera chases it.
TEST_P(LevelContent, ShowsOnlyTheChosenAircraftAndFollowsIt) {
    for (int car = 0; car < 5; ++car) {
        // Written before the load, so the level finds it when it starts. The preference counts
        // from 0 and the names from 1: car 0 is plane1 and car 4 is plane5.
        engine::Prefs::SetInt("SELECTED_CAR", car);
        engine().scenes().LoadNow(GetParam());
        Step(3);
        auto players = engine::GameObject::FindGameObjectsWithTag("Player");
        // All five aircraft carry the Player tag, as the parts test below checks, so one result
        // means the other four are out of play. ASSERT, because players[0] is read next.
        ASSERT_EQ(players.size(), 1u) << "car " << car;
        EXPECT_EQ(players[0]->name(), "plane" + std::to_string(car + 1));
        auto* camera = engine::FindObjectOfType<CameraFollow>();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->target.get(), players[0]);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContent, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param); });

// Every aircraft, in every level: the fuselage collider crashes count on, the parts of the
// effects, and the settings it flies by.
TEST_F(LevelContent, EveryAircraftCarriesItsParts) {
    // This is a TEST_F on a fixture with a parameter: it runs outside the instantiation, so
    // GetParam must not be called and the loop goes over the levels instead.
    for (const char* level : kLevels) {
        // No step follows the load. After a few frames only the chosen aircraft is found by its
        // tag, and here all five have to be found by name.
        engine().scenes().LoadNow(level);
        for (int n = 1; n <= 5; ++n) {
            std::string name = "plane" + std::to_string(n);
            SCOPED_TRACE(std::string(level) + " " + name);
            engine::GameObject* plane = engine::GameObject::Find(name);
            ASSERT_NE(plane, nullptr);
            EXPECT_EQ(plane->tag(), "Player");
            EXPECT_NE(plane->GetComponent<engine::Rigidbody>(), nullptr);
            EXPECT_NE(plane->GetComponent<AeroplaneController>(), nullptr);
            // Only direct children are collected, so a part moved deeper into the model counts as
            // absent.
            std::set<std::string> children;
            for (auto* child : plane->transform().children())
                children.insert(child->gameObject().name());
            for (const char* part : {"Collider", "Propeller", "Trails", "Model"})
                EXPECT_TRUE(children.count(part)) << part;
            // Compared with the registered type names as text, so the spelling here has to match
            // them exactly.
            for (const char* type :
                 {"TakeOffPublisher", "AirplaneUserControl", "SimplePropellerAnimator",
                  "AirplaneTrails", "TrailsOnTakeOff", "CrashController", "LevelBroundsTracker",
                  "ObjectResetter", "AudioSource", "BlobShadow"}) {
                bool found = false;
                for (const auto& component : plane->components())
                    found = found || component->type()->name == type;
                EXPECT_TRUE(found) << type;
            }
        }
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// After Play, with full throttle and the stick centred, each aircraft leaves the deck before its end and
// climbs away.
TEST_F(LevelContent, EveryAircraftTakesOffFromTheFirstDeck) {
    for (int car = 0; car < 5; ++car) {
        SCOPED_TRACE("plane" + std::to_string(car + 1));
        engine::Prefs::SetInt("SELECTED_CAR", car);
        engine().scenes().LoadNow("Level1");
        Step(2);
        // Play is published as an event, without tapping the button, so this test does not depend
        // on the menu's layout.
        engine::FindObjectOfType<UIEventsPublisher>()->PublishPlay();
        engine::GameObject* platform = engine::GameObject::FindWithTag("TakeOffPlatform");
        float deck = platform->transform().position().y;
        // The deck is taken to end 65 units along z from the platform's position: a platform at z
        // = 10 gives 75.
        float deckEnd = platform->transform().position().z + 65;
        auto* plane = engine::GameObject::FindGameObjectsWithTag("Player").front();
        auto* flight = plane->GetComponent<AeroplaneController>();
        // Stands for "not lifted off yet". An aircraft that never rises keeps this value and fails
        // the comparison with deckEnd.
        float liftOffAt = 1e9f;
        // 720 frames, twelve seconds at sixty frames a second. No input is sent in them, so the
        // throttle has to come up without a key.
        for (int frame = 0; frame < 60 * 12; ++frame) {
            Step();
            engine::Vector3 at = plane->transform().position();
            // Only the first frame above the margin is recorded, since the value then drops below
            // 1e8. With the deck at height 20, that is the first frame above 21.5.
            if (liftOffAt > 1e8f && at.y > deck + 1.5f) liftOffAt = at.z;
        }
        EXPECT_LT(liftOffAt, deckEnd);
        // Measured after the last frame, so a short hop off the deck that sinks back does not pass
        // as a climb.
        EXPECT_GT(plane->transform().position().y, deck + 8);
        EXPECT_GT(flight->ForwardSpeed(), 30);
        EXPECT_GT(flight->Throttle(), 0.95f);
        // The loop does not clear the log between aircraft, so after a crash look first at the
        // earliest aircraft reported.
        EXPECT_FALSE(log.Contains("RegisterCrash"));
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
