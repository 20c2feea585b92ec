// What is drawn: alpha from colour, cross-fade and canvas groups; image fill; the draw list;
// the immediate-mode GUI.

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Text.h"
#include "engine/ui/internal/UiDrawList.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::FloatNear;

namespace {

// Checks what the UI would put on screen, with no renderer: tests set state on widgets, then read
// back alphas, the list from BuildUiDrawList or the commands held by Gui. Each test starts with
// one canvas and one image on it, built by the constructor on top of the engine that UiTest sets
// up. Fades and OnGUI drawing need frames, so those tests call Step before they look. The draw
// list is built afresh on request and shows property changes without a frame in between.
class GraphicTest : public testing_support::UiTest {
  protected:
    // The canvas has sorting order 0 and one unit per pixel, so the widget's rectangle is also its
    // rectangle on the 800 x 600 screen.
    GraphicTest() {
        canvas = MakeCanvas();
        image = MakeWidget(canvas, "Icon", {10, 10, 50, 50});
    }
    GameObject* canvas;
    Image* image;
};

// The fade tests count on this step: 25 frames make 0.5 s, half of a one-second fade.
constexpr double kFrame = 0.02;

TEST_F(GraphicTest, CrossFadeRunsInGameTimeAndStandsStillAtTimeScaleZero) {
    image->SetDrawnAlpha(0);
    image->CrossFadeAlpha(1, 1.0f);
    Step(25, kFrame);
    EXPECT_THAT(image->drawnAlpha(), FloatNear(0.5f, 1e-4f));
    Time::SetTimeScale(0);
    // One second of real time, enough to finish the fade if it did not follow the time scale.
    Step(50, kFrame);
    EXPECT_THAT(image->drawnAlpha(), FloatNear(0.5f, 1e-4f));
    EXPECT_TRUE(image->isFading());
    Time::SetTimeScale(1);
    Step(25, kFrame);
    // Compared exactly, unlike the half-way values: a finished fade must land on its target with
    // no rounding left over.
    EXPECT_EQ(image->drawnAlpha(), 1.0f);
    EXPECT_FALSE(image->isFading());
}

TEST_F(GraphicTest, CrossFadeInRealTimeIgnoresTheTimeScale) {
    Time::SetTimeScale(0);
    // The third argument selects real time; 25 frames of 0.02 s then cover the whole 0.5 s
    // although game time stands still.
    image->CrossFadeAlpha(0, 0.5f, true);
    Step(25, kFrame);
    EXPECT_EQ(image->drawnAlpha(), 0.0f);
}

TEST_F(GraphicTest, NewFadeStartsFromWhereTheLastOneIs) {
    image->CrossFadeAlpha(0, 1.0f);
    Step(25, kFrame);  // half way, at 0.5
    image->CrossFadeAlpha(1, 0.5f);
    Step(25, kFrame);
    EXPECT_THAT(image->drawnAlpha(), FloatNear(1.0f, 1e-4f));
    image->SetDrawnAlpha(0.3f);  // ends any fade
    Step(10, kFrame);
    EXPECT_THAT(image->drawnAlpha(), FloatNear(0.3f, 1e-6f));
}

// No Step is called here, so both values must be in place when CrossFadeAlpha returns. The
// inactive object takes its target at once despite the duration of 3, and without logging an
// error.
TEST_F(GraphicTest, FadeOnAnInactiveObjectOrWithoutDurationIsAtOnce) {
    image->CrossFadeAlpha(0.25f, 0);
    EXPECT_EQ(image->drawnAlpha(), 0.25f);
    image->gameObject().SetActive(false);
    image->CrossFadeAlpha(0.75f, 3);
    EXPECT_EQ(image->drawnAlpha(), 0.75f);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(GraphicTest, CanvasGroupAlphasMultiplyDownTheHierarchy) {
    auto* outer = canvas->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    auto* inner = image->gameObject().AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    image->color.a = 0.8f;
    image->SetDrawnAlpha(0.5f);
    // Colour 0.8, drawn alpha 0.5 and both groups at 0.5 each give 0.1.
    EXPECT_THAT(image->EffectiveAlpha(), FloatNear(0.8f * 0.5f * 0.25f, 1e-6f));

    // The inner group still applies its own 0.5 but cuts off the outer one, so the result doubles
    // to 0.2.
    inner->ignoreParentGroups = true;
    EXPECT_THAT(image->EffectiveAlpha(), FloatNear(0.8f * 0.5f * 0.5f, 1e-6f));
    inner->SetEnabled(false);  // a disabled group counts for nothing
    EXPECT_THAT(image->EffectiveAlpha(), FloatNear(0.8f * 0.5f * 0.5f, 1e-6f));
    // The 0.2 above could come from either group, as both are at 0.5. Zeroing only the outer one
    // shows that a disabled inner group no longer shields the image from its parents.
    outer->alpha = 0;
    EXPECT_EQ(image->EffectiveAlpha(), 0.0f);
}

TEST_F(GraphicTest, FillAmountIsClampedFromCodeAndFromContent) {
    image->SetFillAmount(1.7f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-0.2f);
    EXPECT_EQ(image->fillAmount(), 0.0f);

    // The same limit has to hold for a value read from a scene file, which gives 4 here and must
    // end up as 1.
    WriteFile("build.json", R"({"scenes": ["Gauge"]})");
    WriteFile("scenes/Gauge.json", R"({"objects": [{"name": "Ring", "components": [
        {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 4}]}]})");
    engine->scenes().SetContent(TempDir());
    engine->scenes().LoadNow("Gauge");
    EXPECT_EQ(GameObject::Find("Ring")->GetComponent<Image>()->fillAmount(), 1.0f);
}

TEST_F(GraphicTest, DrawListIsBackToFrontWithWhatARendererNeeds) {
    image->sprite = "fuel_ring";
    image->imageType = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->SetFillAmount(0.4f);
    image->color = {1, 0, 0, 1};
    // The label is a child of the icon, so it is drawn after it and its position counts from the
    // icon's corner: (0, 0) becomes (10, 10) on screen.
    auto* label = MakeWidget<Text>(&image->gameObject(), "Label", {0, 0, 50, 20});
    label->text = "12";
    label->fontSize = 20;
    label->alignment = Text::Alignment::MiddleCenter;
    GameObject* top = MakeCanvas(3);
    MakeWidget(top, "Popup", {0, 0, 800, 600})->color = {0, 0, 0, 0.5f};
    MakeWidget(canvas, "Hidden", {0, 0, 5, 5})->color.a = 0;  // fully transparent: not drawn

    std::vector<UiDrawItem> items = BuildUiDrawList();
    // Four widgets exist, but the transparent one yields no item.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic, image);
    EXPECT_EQ(items[0].rect, (Rect{10, 10, 50, 50}));
    EXPECT_EQ(items[0].sprite, "fuel_ring");
    EXPECT_TRUE(items[0].filled);
    EXPECT_EQ(items[0].fillAmount, 0.4f);
    EXPECT_EQ(items[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[1].text, "12");
    EXPECT_EQ(items[1].rect, (Rect{10, 10, 50, 20}));
    EXPECT_EQ(items[1].alignment, Text::Alignment::MiddleCenter);
    EXPECT_EQ(items[2].sortingOrder, 3);
    EXPECT_THAT(items[2].color.a, FloatNear(0.5f, 1e-6f));
}

TEST_F(GraphicTest, CanvasesOfOneSortingOrderDrawInTheOrderTheyWereMade) {
    // `canvas` (made by the fixture) comes first; B is made next and then switched off and on,
    // C is made after B.
    GameObject* second = MakeCanvas();
    Image* onSecond = MakeWidget(second, "B", {0, 0, 5, 5});
    second->SetActive(false);
    Step();
    GameObject* doomed = MakeCanvas();
    Destroy(doomed);
    Step();  // its object's slot is free for the next object
    GameObject* third = MakeCanvas();
    Image* onThird = MakeWidget(third, "C", {0, 0, 5, 5});
    // Switched on again only after C exists: an order by time of activation would now put B behind
    // C in the list, while the order of making keeps B first.
    second->SetActive(true);
    GameObject* inFront = MakeCanvas(1);
    Image* onTop = MakeWidget(inFront, "Top", {0, 0, 5, 5});

    // Builds a new list at each call, so the checks below see changes made since the last one
    // without stepping a frame.
    auto drawn = [] {
        std::vector<const Graphic*> graphics;
        for (const UiDrawItem& item : BuildUiDrawList())
            graphics.push_back(item.graphic);
        return graphics;
    };
    EXPECT_THAT(drawn(), testing::ElementsAre(image, onSecond, onThird, onTop));

    // Disabling just the Canvas component is enough to drop its widgets, though their objects stay
    // active.
    third->GetComponent<Canvas>()->SetEnabled(false);
    Destroy(second);  // gone from the list as soon as asked, like any destroyed object
    EXPECT_THAT(drawn(), testing::ElementsAre(image, onTop));
    // Below the fixture canvas's order of 0, so this canvas moves from last drawn to first.
    inFront->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_THAT(drawn(), testing::ElementsAre(onTop, image));
}

TEST_F(GraphicTest, TextSizeScalesWithTheCanvas) {
    canvas->GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    input.SetScreenSize(1600, 1200);
    auto* label = MakeWidget<Text>(canvas, "Label", {0, 0, 50, 20});
    label->fontSize = 20;
    std::vector<UiDrawItem> items = BuildUiDrawList();
    ASSERT_EQ(items.size(), 2u);
    // At 1600 x 1200 the canvas is expected to scale by 2, turning font size 20 into 40 pixels;
    // item 0 is the fixture's image.
    EXPECT_EQ(items[1].fontPixels, 40.0f);
}

// --- immediate-mode GUI ---

class GuiDrawer : public Behaviour {
  public:
    // Lets the test stop the drawing while the component stays enabled.
    bool draw = true;
    void OnGUI() override {
        if (!draw) return;
        Gui::DrawTexture({0, 0, 112, 120}, "button");
        Gui::DrawTexture({80, 396, 112, 120}, "button");
    }
};

// Two textures are drawn in a frame, so the count must stay at 2 after the second frame, not reach
// 4, and fall to 0 after a frame that draws none.
TEST_F(GraphicTest, GuiKeepsWhatThisFrameDrewAndForgetsIt) {
    auto* drawer = Create("Drone")->AddComponent<GuiDrawer>();
    Step();
    ASSERT_EQ(Gui::commands().size(), 2u);
    EXPECT_EQ(Gui::commands()[1].rect, (Rect{80, 396, 112, 120}));
    EXPECT_EQ(Gui::commands()[1].texture, "button");
    Step();
    EXPECT_EQ(Gui::commands().size(), 2u);  // not piling up
    drawer->draw = false;
    Step();
    EXPECT_TRUE(Gui::commands().empty());
}

}  // namespace
