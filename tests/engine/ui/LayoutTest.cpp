// Where elements land on the screen: anchors, pivots and canvas scaling at two screen sizes.

#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

// Each edge may be off by 0.01 pixel, since scaled layouts end in rounded fractions such as
// 173.2051. The checks are EXPECT, so one failure still lets the other three edges report.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

// One element and where it must land on both screens. Anchors are fractions of the parent, and y
// grows upwards from the lower edge. Size is the anchor span times the parent plus sizeDelta;
// anchoredPosition then offsets the pivot from its matching point within the anchor span. For a
// bottom bar anchored 0 to 1 across 800 with sizeDelta -100, the width is 700 and the pivot sits
// at 400, so the left edge is 400 - 350 = 50.
struct LayoutCase {
    const char* name;
    Canvas::ScaleMode mode;
    float match;  // width 0 .. height 1; reference 800 x 600
    // anchoredPosition and sizeDelta are in canvas units, which equal pixels only while the scale
    // factor is 1. The expected rectangles below are in pixels.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect on800x600;
    Rect on1600x900;
};

class LayoutCaseTest : public testing_support::UiTest,
                       public testing::WithParamInterface<LayoutCase> {};

// Builds the element once and measures it twice, so the second rectangle also shows that a layout
// follows a change of screen size.
TEST_P(LayoutCaseTest, ElementLandsWhereItsAnchorsAndPivotSay) {
    const LayoutCase& c = GetParam();
    GameObject* canvasObject = MakeCanvas();
    auto* canvas = canvasObject->GetComponent<Canvas>();
    canvas->scaleMode = c.mode;
    canvas->matchWidthOrHeight = c.match;
    // The empty rectangle is a placeholder: MakeWidget pins the element to the lower-left corner,
    // and every layout value it sets is replaced below.
    auto* image = MakeWidget(canvasObject, "Element", {});
    auto* layout = image->GetComponent<RectTransform>();
    layout->anchorMin = c.anchorMin;
    layout->anchorMax = c.anchorMax;
    layout->pivot = c.pivot;
    layout->anchoredPosition = c.anchoredPosition;
    layout->sizeDelta = c.sizeDelta;

    ExpectRect(layout->ScreenRect(), c.on800x600);
    // No frame is stepped between the resize and the next measurement, so ScreenRect has to answer
    // for the new size straight away.
    input.SetScreenSize(1600, 900);
    ExpectRect(layout->ScreenRect(), c.on1600x900);
}

constexpr auto kPixels = Canvas::ScaleMode::ConstantPixelSize;
constexpr auto kScaled = Canvas::ScaleMode::ScaleWithScreenSize;

// On 1600 x 900 the 800 x 600 reference gives a width ratio of 2 and a height ratio of 1.5. Match
// 0 uses 2, so 100 x 50 becomes 200 x 100. Match 1 uses 1.5, which also scales the offset: the
// right-hand corner case starts at 1600 - 15 - 96 = 1489. Match 0.5 uses the square root of 2 x
// 1.5, about 1.732. On 800 x 600 every factor is 1. The name of a case becomes part of the test
// name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutCaseTest,
                         testing::Values(LayoutCase{"CentredKeepsItsSize",
                                                    kPixels,
                                                    0,
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {100, 50},
                                                    {350, 275, 100, 50},
                                                    {750, 425, 100, 50}},
                                         LayoutCase{"StretchedFollowsTheScreenWithAMargin",
                                                    kPixels,
                                                    0,
                                                    {0, 0},
                                                    {1, 1},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {-20, -20},
                                                    {10, 10, 780, 580},
                                                    {10, 10, 1580, 880}},
                                         LayoutCase{"TopRightCornerStaysInTheCorner",
                                                    kPixels,
                                                    0,
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {-10, -10},
                                                    {64, 32},
                                                    {726, 558, 64, 32},
                                                    {1526, 858, 64, 32}},
                                         LayoutCase{"BottomBarStretchesAcross",
                                                    kPixels,
                                                    0,
                                                    {0, 0},
                                                    {1, 0},
                                                    {.5f, 0},
                                                    {0, 20},
                                                    {-100, 40},
                                                    {50, 20, 700, 40},
                                                    {50, 20, 1500, 40}},
                                         LayoutCase{"CornerPivotPlacesTheCorner",
                                                    kPixels,
                                                    0,
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {10, -10},
                                                    {20, 20},
                                                    {410, 290, 20, 20},
                                                    {810, 440, 20, 20}},
                                         LayoutCase{"ScaledByWidth",
                                                    kScaled,
                                                    0,
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {100, 50},
                                                    {350, 275, 100, 50},
                                                    {700, 400, 200, 100}},
                                         LayoutCase{"ScaledByHeightInTheCorner",
                                                    kScaled,
                                                    1,
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {-10, -10},
                                                    {64, 32},
                                                    {726, 558, 64, 32},
                                                    {1489, 837, 96, 48}},
                                         LayoutCase{"ScaledHalfWayIsTheGeometricMean",
                                                    kScaled,
                                                    0.5f,
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {100, 50},
                                                    {350, 275, 100, 50},
                                                    {713.3975f, 406.6987f, 173.2051f, 86.6025f}}),
                         [](const auto& info) { return std::string(info.param.name); });

using LayoutTest = testing_support::UiTest;

// A child's anchors refer to its parent's rectangle, not to the screen, and an object without a
// RectTransform still passes a rectangle on.
TEST_F(LayoutTest, ChildrenLayOutInTheirParentsRectangle) {
    GameObject* canvas = MakeCanvas();
    auto* panel = MakeWidget(canvas, "Panel", {100, 100, 200, 100});
    auto* child = MakeWidget(&panel->gameObject(), "Child", {});
    child->GetComponent<RectTransform>()->Stretch();
    // The pivot decides where the negative sizeDelta is taken off. From the centre, 20 units less
    // leaves 10 on each side: the middle at x 200 minus half of 180 gives 110. With the lower-left
    // pivot from MakeWidget the whole gap would be at the top and right.
    child->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    child->GetComponent<RectTransform>()->sizeDelta = {-20, -20};  // a 10 unit margin all round
    ExpectRect(child->ScreenRect(), {110, 110, 180, 80});
    GameObject* plain = Create("NoLayout");  // fills its parent
    plain->SetParent(&panel->gameObject(), false);
    // There is no layout component to ask here, so the static form takes the object itself.
    ExpectRect(RectTransform::ScreenRectOf(*plain), {100, 100, 200, 100});
}

// The scale works about the pivot, so the panel shrinks towards its centre at (200, 150): 200 x
// 100 becomes 100 x 50, with its corner at 200 - 50 = 150 and 150 - 25 = 125.
TEST_F(LayoutTest, LocalScaleShrinksAboutThePivotAndCarriesToChildren) {
    GameObject* canvas = MakeCanvas();
    auto* panel = MakeWidget(canvas, "Panel", {100, 100, 200, 100});
    panel->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    // anchoredPosition places the pivot, so after the pivot moves from the corner to the centre it
    // must grow by half the size, 100 and 50, to keep the panel where it was.
    panel->GetComponent<RectTransform>()->anchoredPosition = {200, 150};  // centre stays put
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(panel->ScreenRect(), {150, 125, 100, 50});
    // The child has no scale of its own. Its 100 units come out as 50 pixels through the panel's
    // scale, measured from the panel's shrunken corner.
    auto* child = MakeWidget(&panel->gameObject(), "Child", {0, 0, 100, 100});
    ExpectRect(child->ScreenRect(), {150, 125, 50, 50});
}

// Screen positions are in pixels and local positions in canvas units; both setters move the pivot
// and leave the size alone.
TEST_F(LayoutTest, ScreenAndLocalPositionsMoveThePivot) {
    GameObject* canvasObject = MakeCanvas();
    canvasObject->GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    input.SetScreenSize(1600, 1200);  // two pixels per unit
    auto* base = MakeWidget(canvasObject, "Base", {100, 100, 200, 200});
    // Only the pivot changes here, so the base shifts to cover 0 to 200 units, or 0 to 400 pixels.
    // Its centre pivot now coincides with the knob's anchor, which is what makes localPosition and
    // anchoredPosition equal at the end.
    base->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    auto* knob = MakeWidget(&base->gameObject(), "Knob", {});
    auto* layout = knob->GetComponent<RectTransform>();
    layout->anchorMin = layout->anchorMax = layout->pivot = {0.5f, 0.5f};
    layout->sizeDelta = {20, 20};

    // The knob's 20 units are 40 pixels, so with its centre at (500, 300) its corner lies 20
    // pixels lower on each axis, at (480, 280).
    layout->SetScreenPosition({500, 300});
    EXPECT_EQ(layout->screenPosition(), Vector2(500, 300));
    ExpectRect(knob->ScreenRect(), {480, 280, 40, 40});
    layout->SetLocalPosition({15, -5});
    EXPECT_EQ(layout->localPosition(), Vector2(15, -5));
    EXPECT_EQ(layout->anchoredPosition, Vector2(15, -5));
}

// The same layout rules, with the canvas and element read from scene JSON. The 400 x 300 reference
// on 800 x 600 gives a factor of 2. The gauge hangs from the top-left corner: x is 10 x 2 = 20,
// and y is 600 - 20 - 40 = 540.
TEST_F(LayoutTest, CanvasLayoutFromContent) {
    WriteFile("build.json", R"({"scenes": ["Hud"]})");
    WriteFile("scenes/Hud.json", R"({"objects": [{"name": "Canvas", "components": [
        {"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [400, 300],
         "screenMatchMode": "Expand"}],
      "children": [{"name": "Gauge", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [10, -10], "sizeDelta": [50, 20]},
        {"type": "Image", "color": "#ff0000"}]}]}]})");
    // The content folder has to be set before the load, because the scene is looked up by name
    // there.
    engine->scenes().SetContent(TempDir());
    engine->scenes().LoadNow("Hud");
    auto* gauge = FindObjectOfType<Image>();
    ASSERT_NE(gauge, nullptr);
    ExpectRect(gauge->ScreenRect(), {20, 540, 100, 40});
}

// Expand takes the smaller of the width and height ratios, so the whole reference fits; Shrink
// takes the larger, so the reference covers the screen. For 2560 x 1080 the ratios are 2 and 1.5,
// giving 1.5 for Expand and 2 for Shrink.
TEST_F(LayoutTest, ScreenMatchModesFitTheReferenceToScreensOfOtherShapes) {
    // A 1280 x 720 reference on a portrait phone screen and on an ultra-wide monitor.
    struct Case {
        Canvas::ScreenMatchMode mode;
        int width, height;
        float pixelsPerUnit;
    };
    using Mode = Canvas::ScreenMatchMode;
    const Case cases[] = {
        {Mode::Expand, 720, 1280, 0.5625f},  // the width decides: all 1280 units fit across
        {Mode::Expand, 2560, 1080, 1.5f},    // the height decides
        {Mode::Shrink, 720, 1280, 1280.0f / 720.0f},
        {Mode::Shrink, 2560, 1080, 2.0f},
        {Mode::Expand, 1920, 1080, 1.5f},  // the reference's own shape: every mode agrees
        {Mode::MatchWidthOrHeight, 1920, 1080, 1.5f},
    };
    auto* canvas = MakeCanvas()->GetComponent<Canvas>();
    canvas->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 720};
    // Matters to the MatchWidthOrHeight row alone. Both ratios are 1.5 there, so their blend is
    // 1.5 as well.
    canvas->matchWidthOrHeight = 0.5f;
    // One canvas serves all rows. Each pass sets both the mode and the screen size, so no row
    // depends on the one before it, and the message names the row that failed.
    for (const Case& c : cases) {
        canvas->screenMatchMode = c.mode;
        input.SetScreenSize(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.pixelsPerUnit)
            << static_cast<int>(c.mode) << " on " << c.width << " x " << c.height;
    }
}

}  // namespace
