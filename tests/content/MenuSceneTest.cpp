// The menu as it ships: the garage with the five aircraft on the carousel, choosing and
// unlocking one, the level map, the drone scenes, the leaderboard and the way out, driven by
// taps, by the keyboard alone and by a controller alone, and the aircraft chosen is the one the
// level flies.

#include "tests/content/FlowFixture.h"

#include "game/core/MainManager.h"
#include "game/menu/GameManager.h"
#include "game/menu/LoadSceneButton.h"
#include "game/menu/SelectorManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <set>

using namespace testing_support;

namespace {

class MenuSceneTest : public FlowFixture {
protected:
    void OpenMenu() {
        LoadLevel("Menu");
        Step();
    }
    SelectorManager* selector() {
        return engine::GameObject::Find("Carousel")->GetComponent<SelectorManager>();
    }
    int Index() { return GetField(*selector(), "IndexSelected").get<int>(); }
    std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }
    std::string Text(const std::string& path) {
        return At(path)->GetComponent<engine::Text>()->text;
    }
    std::string Focused() const {
        engine::EventSystem* events = engine::EventSystem::current();
        engine::Selectable* focused = events->focusVisible() ? events->selected() : nullptr;
        return focused ? focused->gameObject().name() : "";
    }
    // An object by its path, shown or not.
    engine::GameObject* Anywhere(const std::string& path) {
        size_t slash = path.find('/');
        for (const auto& object : engine().world().objects()) {
            if (object->parent() || object->name() != path.substr(0, slash)) continue;
            engine::Transform* found = object->transform().Find(path.substr(slash + 1));
            if (found) return &found->gameObject();
        }
        return nullptr;
    }
    void TapAt(engine::Vector2 at) {
        runtime->input().TouchDown(0, at.x, at.y);
        Step();
        runtime->input().TouchUp(0, at.x, at.y);
        Step();
    }
    // The aircraft the level shows: the one "Player" left active.
    std::string FlownAircraft() {
        auto players = engine::GameObject::FindGameObjectsWithTag("Player");
        return players.size() == 1 ? players[0]->name() : "";
    }
};

// The garage opens on the five aircraft, wakes the game state hub and plays its music.
TEST_F(MenuSceneTest, OpensOnTheFiveAircraftWithTheHubAwakeAndMusic) {
    OpenMenu();
    StepSeconds(0.5);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_NE(engine::GameObject::Find("Main Manager"), nullptr);
    EXPECT_TRUE(At("MenuAudio/Music/MenuMusic")->GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(selector()->ItemCount(), 5);
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(Shown("Carousel/plane" + std::to_string(n))) << n;
    EXPECT_TRUE(Shown("CanvasSelector/Start"));
    EXPECT_FALSE(Shown("CanvasSelector/Unlock"));
    EXPECT_FALSE(Shown("LevelMap"));
}

// Start writes the choice and opens the level map over the chosen aircraft on the turntable;
// the level then flies that aircraft (the fourth: plane4).
TEST_F(MenuSceneTest, TheChosenAircraftIsTheOneTheLevelFlies) {
    engine::Prefs::SetInt("CAR_ARRAY3", 1);
    OpenMenu();
    for (int i = 0; i < 3; ++i)
        Tap("CanvasSelector/Next");
    StepSeconds(1.5);
    Tap("CanvasSelector/Start");
    EXPECT_EQ(engine::Prefs::GetInt("SELECTED_CAR"), 3);
    EXPECT_TRUE(Shown("LevelMap"));
    EXPECT_FALSE(Shown("Carousel"));
    EXPECT_FALSE(Shown("MainMenu"));
    auto* garage = engine::GameObject::Find("GameManager")->GetComponent<GameManager>();
    ASSERT_TRUE(garage->ItemSelected);
    EXPECT_EQ(garage->ItemSelected->name().rfind("plane4", 0), 0u) << "on the turntable";
    Tap("LevelMap/Card/Level1");
    Step(2);
    ASSERT_EQ(Scene(), "Level1");
    Step(3);
    EXPECT_EQ(FlownAircraft(), "plane4");
}

// Back from the level map brings the carousel and its buttons again, without the turntable's
// copy.
TEST_F(MenuSceneTest, BackFromTheLevelMapReturnsToTheCarousel) {
    OpenMenu();
    Tap("CanvasSelector/Start");
    ASSERT_TRUE(Shown("LevelMap"));
    Tap("LevelMap/Card/Back");
    EXPECT_FALSE(Shown("LevelMap"));
    EXPECT_TRUE(Shown("Carousel"));
    EXPECT_TRUE(Shown("CanvasSelector/Start"));
    EXPECT_TRUE(Shown("MainMenu"));
    auto* garage = engine::GameObject::Find("GameManager")->GetComponent<GameManager>();
    EXPECT_FALSE(garage->ItemSelected && garage->ItemSelected->activeInHierarchy());
    Tap("CanvasSelector/Next");
    EXPECT_EQ(Index(), 1) << "the carousel steps again";
}

// Level 2 opens at 25 stars and level 3 at 50.
TEST_F(MenuSceneTest, TheLevelMapOpensLevelsByStars) {
    struct Case {
        int stars;
        bool level2, level3;
    };
    for (Case c : {Case{24, false, false}, Case{25, true, false}, Case{49, true, false},
                   Case{50, true, true}}) {
        SCOPED_TRACE(c.stars);
        engine::Prefs::SetInt("TOTAL_STAR", c.stars);
        OpenMenu();
        EXPECT_EQ(Text("Balances/Card/Stars"), std::to_string(c.stars));
        Tap("CanvasSelector/Start");
        EXPECT_TRUE(Shown("LevelMap/Card/Level1"));
        EXPECT_EQ(Shown("LevelMap/Card/Level2"), c.level2);
        EXPECT_EQ(Shown("LevelMap/Card/Level2Locked"), !c.level2);
        EXPECT_EQ(Shown("LevelMap/Card/Level2Lock"), !c.level2);
        EXPECT_EQ(Shown("LevelMap/Card/Level3"), c.level3);
        EXPECT_EQ(Shown("LevelMap/Card/Level3Locked"), !c.level3);
    }
}

// Unlocking from the menu: the price on the button, the diamonds spent, the Start that follows.
TEST_F(MenuSceneTest, UnlocksAnAircraftWithDiamonds) {
    engine::Prefs::SetInt("TOTAL_DIAMOND", 12);
    OpenMenu();
    EXPECT_EQ(Text("Balances/Card/Diamonds"), "12");
    Tap("CanvasSelector/Next");
    Tap("CanvasSelector/Next");
    ASSERT_TRUE(Shown("CanvasSelector/Unlock"));
    EXPECT_EQ(Text("CanvasSelector/Unlock/Price"), "10");
    Tap("CanvasSelector/Unlock");
    EXPECT_EQ(Text("Balances/Card/Diamonds"), "2");
    EXPECT_TRUE(Shown("CanvasSelector/Start"));
    EXPECT_EQ(engine::Prefs::GetInt("CAR_ARRAY2"), 1);
}

// Every scene button names its scene; those of the build list load it.
TEST_F(MenuSceneTest, TheSceneButtonsLeadWhereTheySay) {
    struct Case {
        const char* button;
        const char* scene;
    };
    const Case cases[] = {
        {"MainMenu/Drone/Office", "Office"},       {"MainMenu/Drone/Supermarket", "Supermarket"},
        {"MainMenu/Drone/Warehouse", "Warehouse"}, {"MainMenu/Drone/Headset", "_Menu_VR"},
        {"LevelMap/Card/Level1", "Level1"},        {"LevelMap/Card/Level2", "Level2"},
        {"LevelMap/Card/Level3", "Level3"},
    };
    OpenMenu();
    for (const Case& c : cases) {
        engine::GameObject* button = Anywhere(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        auto* load = button->GetComponent<LoadSceneButton>();
        ASSERT_NE(load, nullptr) << c.button;
        EXPECT_EQ(load->sceneName, c.scene);
    }
    Tap("MainMenu/Drone/Headset");
    Step(2);
    EXPECT_EQ(Scene(), "_Menu_VR");
}

TEST_F(MenuSceneTest, TheLeaderboardButtonOpensTheLeaderboard) {
    OpenMenu();
    StepSeconds(0.5);
    Tap("MainMenu/LeaderboardButton");
    Step();
    EXPECT_TRUE(log.Contains("ShowLeaderboard"));
    EXPECT_TRUE(Shown("DesktopOverlays/Leaderboard"));
}

TEST_F(MenuSceneTest, ExitQuitsTheGame) {
    OpenMenu();
    Tap("MainMenu/Exit");
    EXPECT_TRUE(engine().quitRequested());
}

// A tap on an aircraft of the carousel selects it.
TEST_F(MenuSceneTest, ATapOnAnAircraftSelectsIt) {
    OpenMenu();
    StepSeconds(1);
    auto* model = At("Carousel/plane2/Model")->GetComponent<engine::MeshRenderer>();
    engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(model->bounds().center);
    TapAt({at.x, at.y});
    EXPECT_EQ(Index(), 1);
}

// From the garage into a level with the keyboard alone: the arrows step the carousel, Tab shows
// the focus, Enter presses, Escape goes back from the level map.
TEST_F(MenuSceneTest, TheKeyboardAloneTakesThePlayerIntoALevel) {
    engine::Prefs::SetInt("TOTAL_DIAMOND", 5);
    OpenMenu();
    PressKey("right");
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(Focused(), "") << "an arrow steps the carousel and shows no focus";
    PressKey("left");
    PressKey("up");
    EXPECT_EQ(Index(), 1) << "up steps on, as right does";
    PressKey("tab");
    EXPECT_EQ(Focused(), "Unlock") << "the first Tab shows the focus on the main action";
    PressKey("return");
    EXPECT_EQ(engine::Prefs::GetInt("CAR_ARRAY1"), 1);
    EXPECT_EQ(Focused(), "Start") << "the focus follows to Start";
    PressKey("right");
    EXPECT_EQ(Index(), 2) << "arrows still step with the focus shown";
    PressKey("left");
    PressKey("return");
    ASSERT_TRUE(Shown("LevelMap"));
    EXPECT_EQ(Focused(), "Level1");
    PressKey("escape");
    EXPECT_FALSE(Shown("LevelMap"));
    EXPECT_TRUE(Shown("Carousel"));
    EXPECT_EQ(Focused(), "Start");
    PressKey("return");
    ASSERT_TRUE(Shown("LevelMap"));
    PressKey("return");
    Step(2);
    ASSERT_EQ(Scene(), "Level1");
    Step(3);
    EXPECT_EQ(FlownAircraft(), "plane2");
}

// The input script of content/scripts flies from the garage, with an aircraft it unlocks there,
// through Level1 to the end popup and back to the garage, which comes to rest on that aircraft.
TEST_F(MenuSceneTest, TheInputScriptFliesFromTheGarageIntoALevelAndBack) {
    engine::Prefs::SetInt("TOTAL_DIAMOND", 5);
    OpenMenu();
    RunScript("MenuToLevel.txt");
    StepSeconds(5);
    ASSERT_EQ(Scene(), "Level1");
    EXPECT_EQ(FlownAircraft(), "plane2");
    StepSeconds(69);
    EXPECT_TRUE(LoggedInOrder({"Unlock: 1", "Scene loaded: Level1", "ShowEndPopup: True",
                               "Scene loaded: Menu", "IndexSelected"}));
    EXPECT_EQ(engine::Prefs::GetInt("CAR_ARRAY1"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("SELECTED_CAR"), 1);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_EQ(Index(), 1);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The same with a controller alone: the d-pad's left and right step the carousel, up and down
// move the focus, A presses, B goes back.
TEST_F(MenuSceneTest, AControllerAloneTakesThePlayerIntoALevel) {
    engine::Prefs::SetInt("CAR_ARRAY4", 1);
    OpenMenu();
    PressKey("pad_left");
    EXPECT_EQ(Index(), 4);
    PressKey("pad_up");
    EXPECT_EQ(Focused(), "Start");
    PressKey("pad_up");
    EXPECT_NE(Focused(), "Start") << "up goes on to the menu's other buttons";
    PressKey("pad_down");
    EXPECT_EQ(Focused(), "Start");
    PressKey("pad_a");
    ASSERT_TRUE(Shown("LevelMap"));
    PressKey("pad_b");
    EXPECT_TRUE(Shown("Carousel"));
    PressKey("pad_a");
    ASSERT_TRUE(Shown("LevelMap"));
    EXPECT_EQ(Focused(), "Level1");
    PressKey("pad_a");
    Step(2);
    ASSERT_EQ(Scene(), "Level1");
    Step(3);
    EXPECT_EQ(FlownAircraft(), "plane5");
}

// Each of the main screen's buttons can be reached with the d-pad's up and down.
TEST_F(MenuSceneTest, TheDPadReachesEveryButtonOfTheMainScreen) {
    OpenMenu();
    std::set<std::string> reached;
    PressKey("pad_up");
    for (int i = 0; i < 12; ++i) {
        reached.insert(Focused());
        PressKey("pad_up");
    }
    for (int i = 0; i < 12; ++i) {
        reached.insert(Focused());
        PressKey("pad_down");
    }
    for (const char* name : {"Start", "LeaderboardButton", "Exit", "Options", "Office",
                             "Supermarket", "Warehouse", "Headset"})
        EXPECT_TRUE(reached.count(name)) << name;
}

}  // namespace

namespace {

// The head-mounted menu: one picture for each eye, the gaze's ring drawn once in each, a look
// that turns with the keys onto the drone sign, and the way back.
class HeadsetMenuTest : public FlowFixture {
protected:
    HeadsetMenuTest() {
        LoadLevel("_Menu_VR");
        Step();
    }
    float Fill(const std::string& eye) {
        return At("Headset/" + eye + "/Ring")->GetComponent<engine::Image>()->fillAmount();
    }
    void Hold(const char* key, double seconds) {
        runtime->input().KeyDown(key);
        StepSeconds(seconds);
        runtime->input().KeyUp(key);
        Step();
    }
};

TEST_F(HeadsetMenuTest, ShowsOnePictureForEachEye) {
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    std::vector<engine::Vector4> rects;
    for (engine::Camera* camera : engine::Camera::allCameras())
        rects.push_back(camera->rect);
    ASSERT_EQ(rects.size(), 2u);
    std::sort(rects.begin(), rects.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    EXPECT_EQ(rects[0], engine::Vector4(0, 0, 0.5f, 1));
    EXPECT_EQ(rects[1], engine::Vector4(0.5f, 0, 0.5f, 1));
    engine::Rect left = engine::RectTransform::ScreenRectOf(*At("Headset/LeftView/Ring"));
    engine::Rect right = engine::RectTransform::ScreenRectOf(*At("Headset/RightView/Ring"));
    EXPECT_NEAR(left.center().x, 320, 1) << "in the middle of the left eye's half";
    EXPECT_NEAR(right.center().x, 960, 1);
}

// Straight ahead the gaze misses the sign; turned onto it, both rings fill together.
TEST_F(HeadsetMenuTest, TurningOntoTheSignFillsBothRings) {
    StepSeconds(1);
    EXPECT_EQ(Fill("LeftView"), 0);
    Hold("right", 22.0 / 60.0);  // 60° a second: about 22° round, onto the sign
    StepSeconds(1);
    EXPECT_GT(Fill("LeftView"), 0.4f);
    EXPECT_EQ(Fill("RightView"), Fill("LeftView"));
    Hold("left", 1);
    EXPECT_EQ(Fill("LeftView"), 0) << "looking away empties them";
}

TEST_F(HeadsetMenuTest, EscapeGoesBackToTheGarage) {
    PressKey("escape");
    Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
}

}  // namespace
