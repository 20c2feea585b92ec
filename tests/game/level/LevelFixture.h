/*
 * Writes a temporary folder of JSON scenes before the game is constructed, then offers helpers to
 * load a level, find its objects and set up stored totals. Components in a scene refer to objects
 * by id, so the ids in a component's fields must match those the objects are written with.
 * StartLevel rewrites Level1 and loads it, while LoadLevel takes whatever is on disk, so a reload
 * brings back the pickups written last. The folder's name comes from the running test and the
 * process, which lets construction and clean-up arrive at the same path without storing it.
 */
#pragma once
// A flight level as the game loads it: a content folder with a start-up scene, the menu and two
// levels, each level with its "LevelScripts" (progress tracker and fuel model), the flight HUD,
// the end popup, the pause controller and its panel, the five aircraft and the pickups a test
// asks for.

#include "tests/support/GameTest.h"

#include "game/core/MainManager.h"
#include "game/level/GameProgressTracker.h"
#include "game/level/PickupSphere.h"

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

// One pickup of a level: {0} is an active pickup of type 0, and {{0}, {1}} in a call makes two
// active ones of types 0 and 1.
struct PickupSpec {
    int type = 0;
    bool active = true;
};

// Object ids of the level scene, for tests that add objects referring to them.
namespace level_ids {
// Ids must be unique within a scene. 2 and 50 are also taken, by the HUD and the Aircraft parent,
// which LevelScene writes as plain numbers.
constexpr int kLevelScripts = 1;
constexpr int kStars = 11, kDiamonds = 12, kScore = 13;
constexpr int kPickupsCurrent = 14, kPickupsTotal = 15, kPickupIcon = 16;
constexpr int kLives = 20, kLife1 = 21, kLife2 = 22, kLife3 = 23;
constexpr int kFuel = 24, kItem = 25, kPause = 26, kMobileControls = 27;
constexpr int kControls = 30, kControlsBack = 31, kControlsDone = 32, kInfoPopup = 33,
              kPausePanel = 34;
constexpr int kWinPopup = 40, kCompleted = 41, kFailed = 42, kCompletedButtons = 43,
              kFailedButtons = 44, kHighscore = 45, kEndScore = 46, kEndTotalScore = 47;
// The first of five consecutive ids, 51 to 55, so nothing else may use 52 to 55.
constexpr int kPlane1 = 51;
// Pickup i gets 100 + i, so objects a test adds should stay below 100 or well above the last
// pickup.
constexpr int kFirstPickup = 100;
}  // namespace level_ids

// Base for tests that need a whole level. The functions that build the content are static because
// they run before the fixture exists.
class LevelFixture : public GameTest {
protected:
    // MakeContent is evaluated as an argument, so the folder is on disk before the GameTest
    // constructor receives its path.
    explicit LevelFixture(std::vector<std::string> platform = {})
        : GameTest(std::move(platform), MakeContent()) {}
    ~LevelFixture() override {
        // The game is shut down while its folder still exists. Left to the base class, that would
        // happen only after the folder had been deleted.
        runtime.reset();
        std::filesystem::remove_all(ContentDir());
    }

    // Build order: Startup 0, Menu 1, Level1 2, Level2 3 (the last).
    static std::filesystem::path ContentDir() {
        // GoogleTest gives a current test only while one is running, constructor and destructor of
        // the fixture included, so this must not be called from static set-up.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterized tests have slashes in their names, which would otherwise turn into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        return std::filesystem::temp_directory_path() /
               ("skylark-level-" + std::to_string(::getpid()) + "-" + name);
    }

    static std::string MakeContent() {
        auto dir = ContentDir();
        // Clears what an earlier run with the same process id may have left behind.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json")
            << R"({"scenes": ["Startup", "Menu", "Level1", "Level2"]})";
        std::ofstream(dir / "scenes/Startup.json") << R"({"objects": []})";
        std::ofstream(dir / "scenes/Menu.json") << R"({"objects": [{"name": "Garage"}]})";
        // Both levels start with two pickups, of types 0 and 1. A test that calls StartLevel
        // replaces Level1 only, and Level2 keeps these.
        for (const char* level : {"Level1", "Level2"})
            std::ofstream(dir / "scenes" / (std::string(level) + ".json"))
                << LevelScene({{0}, {1}}).dump(2);
        return dir.string();
    }

    static engine::Json Object(int id, const std::string& name, engine::Json components = nullptr,
                               bool active = true) {
        engine::Json object = {{"id", id}, {"name", name}, {"active", active}};
        // A null argument leaves the key out altogether, which is why callers pass nullptr when
        // they only want to reach the active flag.
        if (!components.is_null()) object["components"] = std::move(components);
        return object;
    }
    static engine::Json WithText(int id, const std::string& name) {
        return Object(id, name, engine::Json::array({{{"type", "Text"}}}));
    }

    // A level scene: the pickups as given, `extraObjects` added at the end.
    static engine::Json LevelScene(const std::vector<PickupSpec>& pickups,
                                   engine::Json extraObjects = engine::Json::array()) {
        using namespace level_ids;
        // The keys are the tracker's field names, in their mixed spelling, and the values are the
        // ids of objects written further down. A new reference needs both the key here and an
        // object with that id.
        engine::Json tracker = {
            {"type", "GameProgressTracker"},
            {"starsText", kStars},
            {"diamondsText", kDiamonds},
            {"scoreText", kScore},
            {"life1", kLife1},
            {"life2", kLife2},
            {"life3", kLife3},
            {"controls", kControls},
            {"controls_back", kControlsBack},
            {"controls_done", kControlsDone},
            {"info_popup", kInfoPopup},
            {"completed", kCompleted},
            {"failed", kFailed},
            {"completedButtons", kCompletedButtons},
            {"failedButtons", kFailedButtons},
            {"highscore", kHighscore},
            {"endScoreText", kEndScore},
            {"endTotalScoreText", kEndTotalScore},
            {"winPopup", kWinPopup},
            {"lives", kLives},
            {"fuel", kFuel},
            {"item", kItem},
            {"pause", kPause},
            {"mobile_controls", kMobileControls},
        };
        // Fills plane1 to plane5 with ids 51 to 55, matching the loop that writes the aircraft
        // below.
        for (int i = 0; i < 5; ++i)
            tracker["plane" + std::to_string(i + 1)] = kPlane1 + i;
        engine::Json scripts = Object(kLevelScripts, "LevelScripts",
                                      engine::Json::array({tracker,
                                                           {{"type", "FuelController"}},
                                                           {{"type", "PauseController"},
                                                            {"pausePanelObject", kPausePanel}}}));

        // The pickup counter is found by name; its graphics start hidden.
        engine::Json counterText = {{"type", "Text"}, {"enabled", false}};
        engine::Json lives = Object(kLives, "Lives");
        lives["children"] = engine::Json::array(
            {Object(kLife1, "Life1"), Object(kLife2, "Life2"), Object(kLife3, "Life3")});
        // Only the popup itself is inactive. Its children are switched on but stay hidden with it,
        // so Active("Completed") is false until the popup is shown.
        engine::Json popup = Object(kWinPopup, "WinPopup", nullptr, false);
        popup["children"] = engine::Json::array(
            {Object(kCompleted, "Completed"), Object(kFailed, "Failed"),
             Object(kCompletedButtons, "CompletedButtons"), Object(kFailedButtons, "FailedButtons"),
             Object(kHighscore, "Highscore"), WithText(kEndScore, "EndScore"),
             WithText(kEndTotalScore, "EndTotalScore")});
        // The canvas parent of the flight display and of the end popup. Hiding it would hide the
        // popup too, since both sit in this one hierarchy.
        engine::Json hud = Object(2, "HUD", engine::Json::array({{{"type", "Canvas"}}}));
        hud["children"] = engine::Json::array({
            WithText(kStars, "Stars"),
            WithText(kDiamonds, "Diamonds"),
            WithText(kScore, "Score"),
            Object(kPickupsCurrent, "PickupsCurrent", engine::Json::array({counterText})),
            Object(kPickupsTotal, "PickupsTotal", engine::Json::array({counterText})),
            Object(kPickupIcon, "PickupIcon",
                   engine::Json::array({{{"type", "Image"}, {"enabled", false}}})),
            lives,
            Object(kFuel, "Fuel"),
            Object(kItem, "Item"),
            Object(kPause, "PauseButton"),
            Object(kMobileControls, "MobileControls"),
            Object(kControls, "Controls", nullptr, false),
            Object(kControlsBack, "ControlsBack", nullptr, false),
            Object(kControlsDone, "ControlsDone"),
            Object(kInfoPopup, "InfoPopup", nullptr, false),
            Object(kPausePanel, "PausePanel", nullptr, false),
            popup,
        });
        engine::Json aircraft = Object(50, "Aircraft");
        for (int i = 0; i < 5; ++i)
            aircraft["children"].push_back(Object(kPlane1 + i, "Plane" + std::to_string(i + 1)));

        engine::Json objects = engine::Json::array({scripts, hud, aircraft});
        // The index gives both name and id: the third pickup is "Pickup 2" with id 102, and tests
        // fetch it with Pickup(2).
        for (size_t i = 0; i < pickups.size(); ++i) {
            engine::Json sphere = {{"type", "PickupSphere"}, {"pickup_type", pickups[i].type}};
            objects.push_back(Object(kFirstPickup + static_cast<int>(i),
                                     "Pickup " + std::to_string(i), engine::Json::array({sphere}),
                                     pickups[i].active));
        }
        for (auto& extra : extraObjects)
            objects.push_back(extra);
        return engine::Json{{"objects", objects}};
    }

    // Writes Level1 with these pickups, loads it and runs the level start.
    void StartLevel(const std::vector<PickupSpec>& pickups,
                    engine::Json extraObjects = engine::Json::array()) {
        WriteLevel("Level1", pickups, std::move(extraObjects));
        LoadLevel("Level1");
    }
    void WriteLevel(const std::string& scene, const std::vector<PickupSpec>& pickups,
                    engine::Json extraObjects = engine::Json::array()) {
        // The file is replaced as a whole and closed at the end of the statement. A level already
        // running does not change until it is loaded again.
        std::ofstream(ContentDir() / "scenes" / (scene + ".json"))
            << LevelScene(pickups, std::move(extraObjects)).dump(2);
    }
    void LoadLevel(const std::string& scene) {
        // LoadNow loads the scene without waiting for a frame, and the one frame after it lets the
        // level start run before the test touches the objects.
        engine().scenes().LoadNow(scene);
        Step(1);
    }

    Skylark::GameProgressTracker* tracker() {
        // Looked up on every call rather than kept, so that after a load the caller gets the
        // tracker of the current level. Null when the scene has no LevelScripts, as in the menu.
        engine::GameObject* scripts = engine::GameObject::Find("LevelScripts");
        return scripts ? scripts->GetComponent<Skylark::GameProgressTracker>() : nullptr;
    }
    MainManager* hub() { return MainManager::Instance(); }

    // Returns the first match in the world's order, inactive objects included. Objects already
    // marked for destruction are skipped, so a leftover cannot stand in for a new object of the
    // same name.
    engine::GameObject* Named(const std::string& name) {
        for (const auto& object : engine().world().objects())
            if (object->name() == name && !object->IsDestroyRequested()) return object.get();
        return nullptr;
    }
    // True only if the object and all its parents are active. A missing object counts as inactive,
    // so expecting false also passes for a misspelt name.
    bool Active(const std::string& name) {
        engine::GameObject* object = Named(name);
        return object && object->activeInHierarchy();
    }
    // The object must exist and carry a Text; neither is checked here.
    std::string TextOf(const std::string& name) {
        return Named(name)->GetComponent<engine::Text>()->text;
    }
    engine::GameObject* Pickup(int index) { return Named("Pickup " + std::to_string(index)); }

    // Flies the aircraft through the pickup, as the trigger reports it.
    void Collect(engine::GameObject* pickup) {
        // Calls the trigger handler directly, so neither the aircraft's position nor a physics
        // step matters.
        pickup->GetComponent<Skylark::PickupSphere>()->OnTriggerEnter(aircraftCollider());
    }
    engine::Collider& aircraftCollider() {
        // The body is made on first use and shared by later pickups. It is a separate object with
        // just a sphere, not one of the five planes.
        if (!collider_) {
            engine::GameObject* body = Create("Aircraft Body");
            collider_ = body->AddComponent<engine::SphereCollider>();
        }
        return *collider_;
    }

    // A missing key reads as 0, so this cannot tell a total never stored from one stored as zero.
    int Stored(const char* key) { return engine::Prefs::GetInt(key, 0); }
    void StoreTotals(int stars, int diamonds, int score) {
        engine::Prefs::SetInt("TOTAL_STAR", stars);
        engine::Prefs::SetInt("TOTAL_DIAMOND", diamonds);
        engine::Prefs::SetInt("TOTAL_SCORE", score);
    }
    // A level already played: the tutorial no longer shows.
    void TutorialSeen() { engine::Prefs::SetInt("TUTORIAL", 1); }

    // Matches only at the start of a line and keeps the order of the log, which the ElementsAre
    // checks rely on. The result is a copy, so later log lines do not change it.
    std::vector<std::string> LinesStartingWith(const std::string& prefix) {
        std::vector<std::string> found;
        for (const auto& line : log.Lines())
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }

private:
    engine::Ref<engine::Collider> collider_;
};

}  // namespace testing_support
