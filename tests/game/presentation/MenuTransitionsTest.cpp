// A level's start menu and the screens around it, through the frame loop: the timed fade-in of
// the menu, its fade-out on Play and its removal by the level start, the back button choosing
// its screen, the image that fades in on Play, the scene change through a colour fade, and the
// Play subscriptions of the menu components over restarts.

#include "tests/support/GameTest.h"

#include "game/core/UIEventsPublisher.h"
#include "game/level/StartLevelController.h"
#include "game/presentation/BackButton.h"
#include "game/presentation/FadeInOnStart.h"
#include "game/presentation/MenuFadeInController.h"
#include "game/presentation/MenuFadeOutController.h"
#include "game/presentation/SceneTransition.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenFade.h"

using engine::CanvasGroup;
using engine::GameObject;
using engine::Image;
using engine::Json;

namespace {

namespace ids {
// These numbers tie the scene together: an object is created under its id and other components
// refer to it by the same number, so kPlay is both the Play object's id and the controllers'
// playButton. Each id has to stay unique within the scene.
constexpr int kScripts = 1, kMenuScripts = 2;
constexpr int kUi = 9, kMainMenu = 10, kPlay = 11, kControls = 12, kLogo = 13, kInstructions = 14;
constexpr int kPauseMenu = 20, kControlsPanel = 30, kBack = 31, kBanner = 40;
}  // namespace ids

// The logo, controls and instructions flags only decide whether the menu controllers get a
// reference to the element. The objects themselves are in the scene either way, so a test can
// check that an unreferenced one is left alone.
struct MenuOptions {
    bool logo = true;
    bool controls = true;
    bool instructions = true;
    // False renames the object to "Start Screen" rather than leaving it out, so a search for
    // "MainMenu" fails while references by id still work.
    bool mainMenuObject = true;
    bool mainMenuField = false;  // otherwise found by name
    bool levelStarter = true;
    // Has an effect only together with levelStarter, since the flag is written into that
    // component.
    bool playOnStart = false;
};

Json Object(int id, const std::string& name, Json components = Json::array(), bool active = true) {
    return {{"id", id}, {"name", name}, {"active", active}, {"components", components}};
}
Json Group() {
    return {{"type", "CanvasGroup"}};
}

// A level's start menu over an otherwise empty level: the menu controllers on their own
// object, the start menu, a pause menu and a controls panel with a back button.
Json MenuScene(const MenuOptions& options) {
    using namespace ids;
    // Both menu controllers get the same element references, so what fades in is also what fades
    // out. An option that is off leaves its key out altogether. The Play button is referenced in
    // every variant.
    Json elements = {{"playButton", kPlay}};
    if (options.controls) elements["controlsButton"] = kControls;
    if (options.logo) elements["gameLogoImage"] = kLogo;
    if (options.instructions) elements["instructionsImage"] = kInstructions;
    Json fadeIn = elements;
    fadeIn["type"] = "MenuFadeInController";
    if (options.mainMenuField) fadeIn["mainMenu"] = kMainMenu;
    Json fadeOut = elements;
    fadeOut["type"] = "MenuFadeOutController";
    Json scripts = Json::array({{{"type", "UIEventsPublisher"}}});
    if (options.levelStarter)
        scripts.push_back({{"type", "StartLevelController"}, {"playOnStart", options.playOnStart}});

    Json mainMenu = Object(kMainMenu, options.mainMenuObject ? "MainMenu" : "Start Screen",
                           Json::array({Group()}));
    mainMenu["children"] =
        Json::array({Object(kPlay, "Play", Json::array({Group()})),
                     Object(kControls, "Controls", Json::array({Group()})),
                     Object(kLogo, "Logo", Json::array({{{"type", "Image"}}})),
                     Object(kInstructions, "Instructions", Json::array({{{"type", "Image"}}}))});
    // The controls panel and the pause menu start inactive, so a test that finds one of them
    // active knows that something switched it on.
    Json panel = Object(kControlsPanel, "Controls Panel", Json::array({Group()}), false);
    // The cross-fade is given only the panel it leaves. The screen to fade to is not fixed in the
    // scene: the back button holds both candidates.
    panel["children"] = Json::array({Object(
        kBack, "Back",
        Json::array(
            {{{"type", "CrossFadeCanvasGroups"}, {"fromGroup", kControlsPanel}},
             {{"type", "BackButton"}, {"mainMenu", kMainMenu}, {"pauseMenu", kPauseMenu}}}))});
    Json ui = Object(kUi, "UI", Json::array({{{"type", "Canvas"}}}));
    ui["children"] = Json::array(
        {mainMenu, Object(kPauseMenu, "Pause Menu", Json::array({Group()}), false), panel});
    return {{"objects",
             Json::array({Object(kMenuScripts, "Menu Scripts", Json::array({fadeIn, fadeOut})),
                          Object(kScripts, "LevelScripts", scripts), ui})}};
}

class MenuTransitionsTest : public testing_support::GameTest {
protected:
    // The one step after loading gives the controllers their first frame, so a test can check the
    // hidden starting state straight away.
    void LoadMenu(const MenuOptions& options = {}) {
        LoadSceneText(MenuScene(options).dump());
        Step();
    }
    // Inactive objects are found too, which the tests need to see that a menu has been switched
    // off. Objects already marked for destruction are passed over, so a name leads to the live
    // object.
    GameObject* Named(const std::string& name) {
        for (const auto& object : engine().world().objects())
            if (object->name() == name && !object->IsDestroyRequested()) return object.get();
        return nullptr;
    }
    // The named object has to exist, because the result of Named is used without a null check; the
    // same goes for ImageOf.
    CanvasGroup* GroupOf(const std::string& name) {
        return Named(name)->GetComponent<CanvasGroup>();
    }
    Image* ImageOf(const std::string& name) { return Named(name)->GetComponent<Image>(); }
    // Needs a UIEventsPublisher in the scene. The listeners react within the call, so tests can
    // check their first effects without stepping a frame.
    void PressPlay() { engine::FindObjectOfType<UIEventsPublisher>()->PublishPlay(); }
    // The microsecond taken off the target keeps a frame that lands a rounding error short of it
    // from costing one frame more.
    void StepToGameTime(double seconds) { StepUntilGameTime(seconds - 1e-6); }
};

// --- The start menu fading in ---

TEST_F(MenuTransitionsTest, TheStartMenuComesInLogoFirstThenTheButtonsThenTheInstructions) {
    LoadMenu();
    // The menu object itself is active from the start. What hides the menu is the state of its
    // elements: images are disabled, buttons are transparent and not interactable.
    EXPECT_TRUE(Named("MainMenu")->activeSelf());
    EXPECT_FALSE(ImageOf("Logo")->enabled());
    EXPECT_FALSE(ImageOf("Instructions")->enabled());
    for (const char* button : {"Play", "Controls"}) {
        EXPECT_EQ(GroupOf(button)->alpha, 0.0f) << button;
        EXPECT_FALSE(GroupOf(button)->interactable) << button;
    }

    // The timetable in game time is logo at 3 s, Play at 5 s, Controls at 5.5 s and instructions
    // at 6 s. Most starts are checked 0.05 s before and after, so a shifted wait shows up.
    StepToGameTime(2.95);
    EXPECT_FALSE(ImageOf("Logo")->enabled());
    StepToGameTime(3.05);
    EXPECT_TRUE(ImageOf("Logo")->enabled());
    // At 3.05 s the logo is only about 0.05 / 3 = 0.017 opaque, so it must not flash up at full
    // strength when it is enabled.
    EXPECT_LT(ImageOf("Logo")->drawnAlpha(), 0.05f);
    StepToGameTime(4.5);
    EXPECT_NEAR(ImageOf("Logo")->drawnAlpha(), 0.5f, 0.02f);  // over 3 s
    EXPECT_EQ(GroupOf("Play")->alpha, 0.0f);

    StepToGameTime(5.05);
    EXPECT_GT(GroupOf("Play")->alpha, 0.0f);
    EXPECT_TRUE(GroupOf("Play")->interactable);  // pressable while it fades in
    EXPECT_EQ(GroupOf("Controls")->alpha, 0.0f);
    EXPECT_FALSE(GroupOf("Controls")->interactable);
    StepToGameTime(5.55);
    EXPECT_TRUE(GroupOf("Controls")->interactable);
    EXPECT_FALSE(ImageOf("Instructions")->enabled());
    StepToGameTime(6.05);
    EXPECT_TRUE(ImageOf("Instructions")->enabled());
    // Play has been fading for 1.4 s here, which gives 1.4 * 0.7 = 0.98. At 6.5 s the product
    // would be 1.05, so the alpha has to stop at exactly 1.
    StepToGameTime(6.4);
    EXPECT_NEAR(GroupOf("Play")->alpha, 0.98f, 0.02f);  // speed 0.7: 1.43 s
    StepToGameTime(6.5);
    EXPECT_EQ(GroupOf("Play")->alpha, 1.0f);
    StepToGameTime(9);
    EXPECT_EQ(GroupOf("Controls")->alpha, 1.0f);
    EXPECT_FLOAT_EQ(ImageOf("Instructions")->drawnAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(ImageOf("Logo")->drawnAlpha(), 1.0f);
}

// Without a logo its fade and its wait are skipped: the Play button comes at 3 s.
TEST_F(MenuTransitionsTest, ElementsThatAreNotSetAreSkippedWithTheirWaits) {
    LoadMenu({.logo = false, .controls = false, .instructions = false});
    EXPECT_TRUE(ImageOf("Logo")->enabled());  // not the controller's
    StepToGameTime(2.95);
    EXPECT_EQ(GroupOf("Play")->alpha, 0.0f);
    StepToGameTime(3.05);
    EXPECT_GT(GroupOf("Play")->alpha, 0.0f);
    StepToGameTime(6);
    EXPECT_EQ(GroupOf("Play")->alpha, 1.0f);
    EXPECT_EQ(GroupOf("Controls")->alpha, 1.0f);  // never touched
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MenuTransitionsTest, WithoutAMainMenuNothingIsShown) {
    LoadMenu({.mainMenuObject = false});
    EXPECT_TRUE(log.Contains("Can't find MainMenu object in the scene."));
    // By 8 s every entry of the normal timetable would have started. The elements still have the
    // full alpha they were loaded with, so the controller has not even hidden them.
    StepToGameTime(8);
    EXPECT_EQ(GroupOf("Play")->alpha, 1.0f);
    EXPECT_TRUE(ImageOf("Logo")->enabled());
    EXPECT_EQ(ImageOf("Logo")->drawnAlpha(), 1.0f);
}

// --- Play: the menu fades out and the level start removes it ---

TEST_F(MenuTransitionsTest, PlayFadesTheMenuOutAndTheLevelStartRemovesItThreeSecondsLater) {
    LoadMenu();
    // At 9 s all fade-ins are over, so the fade-outs below start from full alpha and their values
    // can be worked out from the speeds alone.
    StepToGameTime(9);
    PressPlay();
    EXPECT_FALSE(GroupOf("Play")->interactable);
    EXPECT_FALSE(GroupOf("Controls")->interactable);
    // After 0.7 s Controls has lost 0.7 * 1.5 = 1.05 and is gone, while Play, at speed 1, still
    // has 1 - 0.7 = 0.3.
    StepSeconds(0.7);
    EXPECT_EQ(GroupOf("Controls")->alpha, 0.0f);  // speed 1.5
    EXPECT_NEAR(GroupOf("Play")->alpha, 0.3f, 0.02f);
    // Now 1.05 s after Play: the instructions are at 1 - 1.05 / 2 = 0.475 and the logo at 1 - 1.05
    // / 3 = 0.65.
    StepSeconds(0.35);
    EXPECT_EQ(GroupOf("Play")->alpha, 0.0f);
    EXPECT_NEAR(ImageOf("Instructions")->drawnAlpha(), 0.475f, 0.01f);  // over 2 s
    EXPECT_NEAR(ImageOf("Logo")->drawnAlpha(), 0.65f, 0.01f);           // over 3 s
    StepSeconds(1.85);                                                  // 2.9 s after Play
    EXPECT_TRUE(Named("MainMenu")->activeSelf());
    StepSeconds(0.15);
    EXPECT_FALSE(Named("MainMenu")->activeSelf());
    // The logo's fade lasts as long as the wait before the menu is removed, so a small remainder
    // is accepted instead of exactly 0.
    EXPECT_LT(ImageOf("Logo")->drawnAlpha(), 0.05f);
}

// Pressed while the Play button still fades in, its fade-out takes over and it stays hidden.
TEST_F(MenuTransitionsTest, PlayDuringTheButtonsFadeInHidesThemForGood) {
    LoadMenu({.controls = false});
    // Play has been fading in for half a second, to about 0.35, and would be full at 5 + 1 / 0.7 =
    // 6.43 s. The check comes at 7.5 s, so a fade-in that had carried on would show.
    StepToGameTime(5.5);
    PressPlay();
    StepSeconds(2);
    EXPECT_EQ(GroupOf("Play")->alpha, 0.0f);
}

// Play pressed before the timetable has run out: nothing of the menu comes back afterwards,
// neither the elements still due nor the ones already fading in, and none is pressable.
struct EarlyPlayCase {
    // Becomes part of the test's name, so it has to be unique in the suite and made of letters and
    // digits.
    const char* name;
    double pressedAt;  // game seconds
};

// Test names say which case it is.
void PrintTo(const EarlyPlayCase& value, std::ostream* out) {
    *out << value.name;
}

class EarlyPlayTest : public MenuTransitionsTest,
                      public testing::WithParamInterface<EarlyPlayCase> {};

TEST_P(EarlyPlayTest, LeavesTheRestOfTheMenuHidden) {
    LoadMenu();
    StepToGameTime(GetParam().pressedAt);
    PressPlay();
    // The logo is partly or almost fully visible when Play is pressed, for example (4 - 3) / 3 =
    // 0.33 in the first case. This value is the ceiling for all later checks: the logo may only
    // fade from here.
    float logoAtPlay = ImageOf("Logo")->drawnAlpha();
    // The last check of the earliest case is at 4.0 + 2.5 = 6.5 s, after the instructions' due
    // time of 6 s, so every entry left in the timetable has had its chance to appear.
    for (double seconds : {0.5, 1.0, 1.5, 2.5}) {
        StepToGameTime(GetParam().pressedAt + seconds);
        for (const char* button : {"Play", "Controls"}) {
            EXPECT_FALSE(GroupOf(button)->interactable) << button << " at +" << seconds << " s";
            // A button may still be fading out at +0.5 s. At speed 1 even a fully shown Play
            // button is gone after a second, so only then must the alpha be 0.
            if (seconds >= 1.0) {
                EXPECT_EQ(GroupOf(button)->alpha, 0.0f) << button;
            }
        }
        EXPECT_FALSE(ImageOf("Instructions")->enabled()) << "at +" << seconds << " s";
        EXPECT_LE(ImageOf("Logo")->drawnAlpha(), logoAtPlay + 1e-4f) << "at +" << seconds << " s";
    }
}

// Each time falls in a different stretch of the timetable: the logo alone from 3 s, Play from 5 s
// and Controls from 5.5 s. All are before 6 s, so the instructions must not appear in any case.
INSTANTIATE_TEST_SUITE_P(MenuTransitions, EarlyPlayTest,
                         testing::Values(EarlyPlayCase{"WhileTheLogoFadesIn", 4.0},
                                         EarlyPlayCase{"WhileThePlayButtonFadesIn", 5.2},
                                         EarlyPlayCase{"WhileTheControlsButtonFadesIn", 5.7}),
                         [](const testing::TestParamInfo<EarlyPlayCase>& info) {
                             return info.param.name;
                         });

// Playing on start, the menu goes with the first frame.
TEST_F(MenuTransitionsTest, PlayingOnStartRemovesTheMenuAtOnce) {
    // LoadMenu steps a single frame, so the menu has to be gone within it, without the three
    // seconds that follow a pressed Play.
    LoadMenu({.mainMenuField = true, .playOnStart = true});
    EXPECT_FALSE(Named("MainMenu")->activeSelf());
    EXPECT_TRUE(engine::FindObjectOfType<Skylark::StartLevelController>()->levelStarted());
}

// --- The back button ---

struct BackCase {
    const char* name;
    bool levelStarter;
    bool playPressed;
    const char* expectedScreen;
    const char* otherScreen;
};

class BackButtonTest : public MenuTransitionsTest, public testing::WithParamInterface<BackCase> {};

TEST_P(BackButtonTest, LeadsToTheMainMenuOrOnceTheLevelHasStartedToThePauseMenu) {
    const BackCase& c = GetParam();
    LoadMenu({.levelStarter = c.levelStarter});
    StepToGameTime(9);
    if (c.playPressed) PressPlay();
    StepSeconds(4);  // the start menu has gone, if Play was pressed
    // In the cases where no level has started the main menu is still up. Switching it off by hand
    // means that it can be active at the end only if the back button brought it back.
    Named("MainMenu")->SetActive(false);
    GameObject* panel = Named("Controls Panel");
    // Stands in for the player opening the controls: the panel is loaded inactive, and its alpha
    // is set so that the cross-fade has a visible panel to start from.
    panel->SetActive(true);
    panel->GetComponent<CanvasGroup>()->alpha = 1;
    Step();  // the panel is up for a moment before the player goes back

    engine::FindObjectOfType<BackButton>()->Activate();
    StepSeconds(1.1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(Named(c.expectedScreen)->activeSelf());
    EXPECT_EQ(GroupOf(c.expectedScreen)->alpha, 1.0f);
    EXPECT_TRUE(GroupOf(c.expectedScreen)->interactable);
    // The screen not chosen must stay off, so that the two menus are not shown on top of each
    // other.
    EXPECT_FALSE(Named(c.otherScreen)->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BackButtonTest,
    testing::Values(BackCase{"BeforePlay", true, false, "MainMenu", "Pause Menu"},
                    BackCase{"AfterPlay", true, true, "Pause Menu", "MainMenu"},
                    BackCase{"OutsideALevel", false, true, "MainMenu", "Pause Menu"}),
    [](const auto& info) { return info.param.name; });

// --- The image that fades in on Play ---

class FadeInOnStartTest : public MenuTransitionsTest {
protected:
    // Builds the banner in code, without a scene file. The image starts disabled so that a test
    // can see the fade switch it on, and both fields are set before the banner's first frame.
    Image* MakeBanner(bool listenToPlayEvent) {
        GameObject* banner = Create("Banner");
        auto* image = banner->AddComponent<Image>();
        image->SetEnabled(false);
        auto* fade = banner->AddComponent<FadeInOnStart>();
        fade->listenToPlayEvent = listenToPlayEvent;
        fade->duration = 2;
        // PressPlay looks for a publisher, and there is no menu scene here to supply one.
        Create("Publisher")->AddComponent<UIEventsPublisher>();
        Step();
        return image;
    }
};

TEST_F(FadeInOnStartTest, PlayFadesTheImageInOverItsDuration) {
    Image* image = MakeBanner(true);
    PressPlay();
    EXPECT_TRUE(image->enabled());
    // Enabled and fully transparent within the same call, so no frame shows the image at full
    // alpha before the fade begins.
    EXPECT_EQ(image->drawnAlpha(), 0.0f);
    StepSeconds(1);
    EXPECT_NEAR(image->drawnAlpha(), 0.5f, 0.02f);
    StepSeconds(1.05);
    EXPECT_EQ(image->drawnAlpha(), 1.0f);
}

TEST_F(FadeInOnStartTest, NotListeningItOnlyFadesInWhenToldTo) {
    Image* image = MakeBanner(false);
    PressPlay();
    // Half of the banner's 2 s duration: a fade wrongly started by Play would have enabled the
    // image by now.
    StepSeconds(1);
    EXPECT_FALSE(image->enabled());
    // The flag governs only the reaction to Play; a direct call fades the image in regardless.
    image->GetComponent<FadeInOnStart>()->FadeIn();
    EXPECT_TRUE(image->enabled());
    StepSeconds(2.05);
    EXPECT_EQ(image->drawnAlpha(), 1.0f);
}

TEST_F(FadeInOnStartTest, WithoutAnImageNothingHappens) {
    auto* fade = Create("Empty")->AddComponent<FadeInOnStart>();
    Step();
    // The object has no Image to fade, and the call has to pass quietly, without logging an error.
    fade->FadeIn();
    Step();
    EXPECT_TRUE(log.Errors().empty());
}

// --- Restarts: one live subscription per live menu component ---

TEST_F(MenuTransitionsTest, RestartsLeaveOnePlaySubscriptionPerLiveMenuComponent) {
    MenuOptions options;
    Json scene = MenuScene(options);
    // The banner is added at the top level, outside the menu, and its FadeInOnStart keeps its
    // default fields. The count of four below relies on it listening to Play by default.
    scene["objects"].push_back(Object(
        ids::kBanner, "Banner",
        Json::array({{{"type", "Image"}, {"enabled", false}}, {{"type", "FadeInOnStart"}}})));
    // The level starter, the menu fade-in and fade-out and the banner listen to Play.
    for (int load = 0; load < 3; ++load) {
        // The event is static and so outlives the scene. A component that failed to unsubscribe
        // when its scene went would make the count grow, for example to 8 on the second load.
        LoadSceneText(scene.dump());
        Step();
        EXPECT_EQ(UIEventsPublisher::OnPlayEvent.Count(), 4u) << "load " << load;
    }
    auto* fadeOut = engine::FindObjectOfType<MenuFadeOutController>();
    // The count is read after the next step, which gives the requested destruction time to take
    // effect and the component to unsubscribe.
    engine::Destroy(fadeOut);
    Step();
    EXPECT_EQ(UIEventsPublisher::OnPlayEvent.Count(), 3u);
    engine::Destroy(engine::FindObjectOfType<MenuFadeInController>());
    Step();
    EXPECT_EQ(UIEventsPublisher::OnPlayEvent.Count(), 2u);
    // Only the level starter and the banner are left. Both must still react, which shows that the
    // two remaining subscriptions belong to live components.
    PressPlay();
    Step();
    EXPECT_TRUE(ImageOf("Banner")->enabled());
    EXPECT_TRUE(engine::FindObjectOfType<Skylark::StartLevelController>()->levelStarted());
}

// --- Leaving the scene ---

class SceneTransitionTest : public MenuTransitionsTest {
protected:
    // Writes a small content folder with two scenes before pointing the scene manager at it, then
    // loads Test by name. The Garage object exists only in Menu, so finding it proves that the
    // change took place.
    SceneTransitionTest() {
        WriteFile("content/build.json", R"({"scenes": ["Test", "Menu"]})");
        WriteFile("content/scenes/Menu.json", R"({"objects": [{"name": "Garage"}]})");
        // The audio source has no clip and does not play on awake, so any sound heard in the tests
        // below comes from the transition or from the test itself.
        WriteFile("content/scenes/Test.json", R"({"objects": [
            {"name": "Quit", "components": [
                {"type": "AudioSource", "playOnAwake": false},
                {"type": "SceneTransition", "scene": "Menu", "duration": 0.8,
                 "color": [1, 1, 1, 1], "sndStart": "start"}]}]})");
        engine().scenes().SetContent(TempDir() / "content");
        engine().scenes().LoadNow("Test");
        Step();
        transition = engine::FindObjectOfType<SceneTransition>();
    }
    std::string SceneName() { return engine::SceneManager::GetActiveScene().name(); }

    // Belongs to the Test scene; the tests use it only before the scene change.
    SceneTransition* transition = nullptr;
};

TEST_F(SceneTransitionTest, StartsWithTheDefaults) {
    // Created directly, without a game object or scene data, so the values are those of the class
    // itself.
    SceneTransition fresh;
    EXPECT_EQ(fresh.scene, "<Insert scene name>");
    EXPECT_EQ(fresh.duration, 1.0f);
    EXPECT_EQ(fresh.color, (engine::Color{0, 0, 0, 1}));
    EXPECT_TRUE(fresh.sndStart.empty());
}

// Pressed from the pause menu, game time runs again first, and the fade runs its course.
TEST_F(SceneTransitionTest, FromAPausedGameItRestoresTimeFadesAndLoads) {
    engine::Time::SetTimeScale(0);
    transition->PerformTransition();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    auto* source = transition->GetComponent<engine::AudioSource>();
    EXPECT_EQ(source->clip(), "start");
    EXPECT_TRUE(source->isPlaying());
    // An ASSERT, because the next line dereferences the fade.
    ASSERT_NE(engine::ScreenFade::current(), nullptr);
    EXPECT_EQ(engine::ScreenFade::current()->color, (engine::Color{1, 1, 1, 1}));

    // The scene changes halfway through the 0.8 s fade, at 0.4 s: at 0.35 s Test is still active,
    // at 0.45 s it is Menu. At 0.9 s the whole fade is over and no longer current.
    StepSeconds(0.35);
    EXPECT_EQ(SceneName(), "Test");
    StepSeconds(0.1);
    EXPECT_EQ(SceneName(), "Menu");
    EXPECT_NE(engine::GameObject::Find("Garage"), nullptr);
    StepSeconds(0.45);
    EXPECT_EQ(engine::ScreenFade::current(), nullptr);
}

// A start sound already playing carries on rather than starting over.
TEST_F(SceneTransitionTest, AStartSoundAlreadyPlayingIsNotRestarted) {
    auto* source = transition->GetComponent<engine::AudioSource>();
    source->SetClip("start");
    source->Play();
    // The sound is 0.2 s in when the transition starts. A restart would put it back to 0, well
    // below the 0.15 s checked.
    StepSeconds(0.2);
    transition->PerformTransition();
    EXPECT_GT(source->time(), 0.15f);
}

TEST_F(SceneTransitionTest, WithoutAStartSoundOrASourceItStillLeaves) {
    // Only the source goes; sndStart still names a clip. Having nothing to play it on must neither
    // stop the scene change nor log an error.
    engine::Destroy(transition->GetComponent<engine::AudioSource>());
    Step();
    transition->PerformTransition();
    StepSeconds(1);
    EXPECT_EQ(SceneName(), "Menu");
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
