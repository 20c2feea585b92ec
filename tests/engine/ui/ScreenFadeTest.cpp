// The colour-fade scene change through the frame loop: the overlay's alpha over time, the load
// at the midpoint, the overlay surviving it and gone at the end, in real time.

#include "engine/ui/ScreenFade.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/internal/UiDrawList.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

constexpr double kFrame = 0.05;  // whole frames: 10 to each half of a one-second fade

class ScreenFadeTest : public testing_support::UiTest {
protected:
    ScreenFadeTest() {
        WriteFile("content/build.json", R"({"scenes": ["Level", "Menu"]})");
        WriteFile("content/scenes/Level.json", R"({"objects": [{"name": "Runway"}]})");
        WriteFile("content/scenes/Menu.json", R"({"objects": [{"name": "Garage"}]})");
        engine->scenes().SetContent(TempDir() / "content");
        engine->scenes().LoadNow("Level");
    }

    const std::string& SceneName() { return SceneManager::GetActiveScene().name(); }
    // The overlay is whatever fade is running (null once it has gone).
    ScreenFade* Fade() { return ScreenFade::current(); }
};

struct TimeScaleCase {
    const char* name;
    float timeScale;
};

class ScreenFadeTimeTest : public ScreenFadeTest,
                           public testing::WithParamInterface<TimeScaleCase> {};

// Half a second to the colour, the load, half a second back; the same with the game paused.
TEST_P(ScreenFadeTimeTest, FadesInLoadsAtTheMidpointAndFadesOut) {
    Time::SetTimeScale(GetParam().timeScale);
    ScreenFade* fade = ScreenFade::LoadScene("Menu", Color{1, 1, 1, 1}, 1.0f);
    ASSERT_NE(fade, nullptr);
    GameObject* overlay = &fade->gameObject();
    EXPECT_FLOAT_EQ(fade->alpha(), 0);

    Step(5, kFrame);
    EXPECT_NEAR(Fade()->alpha(), 0.5f, 1e-4);
    EXPECT_NEAR(overlay->GetComponent<Image>()->color.a, 0.5f, 1e-4);
    Step(5, kFrame);
    EXPECT_FLOAT_EQ(Fade()->alpha(), 1);
    EXPECT_EQ(Fade()->phase(), ScreenFade::Phase::Loading);
    EXPECT_EQ(SceneName(), "Level");  // the load comes with the next frame

    Step(1, kFrame);
    EXPECT_EQ(SceneName(), "Menu");
    EXPECT_NE(GameObject::Find("Garage"), nullptr);
    EXPECT_EQ(GameObject::Find("Runway"), nullptr);
    ASSERT_EQ(Fade(), overlay->GetComponent<ScreenFade>());  // survived the load
    EXPECT_FLOAT_EQ(Fade()->alpha(), 1);  // the new scene's first frame is still covered

    Step(5, kFrame);
    EXPECT_NEAR(Fade()->alpha(), 0.5f, 1e-4);
    Step(5, kFrame);
    EXPECT_EQ(Fade(), nullptr);
    EXPECT_EQ(GameObject::Find("Screen Fade"), nullptr);
    EXPECT_EQ(SceneName(), "Menu");
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ScreenFadeTimeTest,
                         testing::Values(TimeScaleCase{"Running", 1},
                                         TimeScaleCase{"SlowMotion", 0.25f},
                                         TimeScaleCase{"Paused", 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ScreenFadeTest, LoadsByBuildIndex) {
    ScreenFade::LoadScene(1, Color{0, 0, 0, 1}, 0.2f);
    StepSeconds(0.2);
    EXPECT_EQ(SceneName(), "Menu");
    StepSeconds(0.2);
    EXPECT_EQ(Fade(), nullptr);
}

// A second request while a fade runs would load a scene twice over: it is left out.
TEST_F(ScreenFadeTest, ARequestWhileAFadeRunsIsIgnored) {
    ScreenFade* first = ScreenFade::LoadScene("Menu", Color{0, 0, 0, 1}, 1.0f);
    Step(3, kFrame);
    EXPECT_EQ(ScreenFade::LoadScene("Level", Color{1, 0, 0, 1}, 0.1f), first);
    EXPECT_TRUE(log.Contains("a fade is already running; \"Level\" is not loaded"));
    EXPECT_EQ(FindObjectsOfType<ScreenFade>().size(), 1u);
    StepSeconds(1.2, kFrame);
    EXPECT_EQ(SceneName(), "Menu");
    EXPECT_EQ(Fade(), nullptr);
    // Once it is over, the next fade runs.
    ASSERT_NE(ScreenFade::LoadScene("Level", Color{0, 0, 0, 1}, 0.2f), nullptr);
    StepSeconds(0.2);
    EXPECT_EQ(SceneName(), "Level");
}

TEST_F(ScreenFadeTest, WithNoDurationTheSceneLoadsAtOnce) {
    EXPECT_EQ(ScreenFade::LoadScene("Menu", Color{0, 0, 0, 1}, 0), nullptr);
    EXPECT_EQ(Fade(), nullptr);
    Step(1);
    EXPECT_EQ(SceneName(), "Menu");
}

// A scene that cannot be loaded leaves the old one, and the colour still clears.
TEST_F(ScreenFadeTest, AFailedLoadStillFadesOut) {
    ScreenFade::LoadScene("Nowhere", Color{0, 0, 0, 1}, 0.4f);
    StepSeconds(1.0);
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_EQ(SceneName(), "Level");
    EXPECT_NE(GameObject::Find("Runway"), nullptr);
    EXPECT_EQ(Fade(), nullptr);
}

// The overlay is drawn last, over every canvas, and catches the pointer meant for a button
// under it.
TEST_F(ScreenFadeTest, TheOverlayIsOnTopAndCatchesPointers) {
    GameObject* canvas = MakeCanvas(1000);
    auto* image = MakeWidget(canvas, "Quit", {300, 200, 200, 100});
    auto* button = image->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap(400, 250);
    ASSERT_EQ(clicks, 1);

    ScreenFade::LoadScene("Menu", Color{0, 0, 0, 1}, 1.0f);
    Step(3, kFrame);
    std::vector<UiDrawItem> items = BuildUiDrawList();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().sortingOrder, ScreenFade::kSortingOrder);
    EXPECT_EQ(items.back().rect, (Rect{0, 0, 800, 600}));
    Tap(400, 250);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
