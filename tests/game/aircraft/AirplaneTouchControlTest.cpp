// The on-screen stick, pressed and dragged through the pointer routing: proportional output,
// full deflection just past maxHandleDistance, the knob held at that distance, the upward drag
// read as negative, the release back to exactly zero, and the axes it owns while enabled.

#include "tests/support/GameTest.h"

#include "game/aircraft/AirplaneTouchControl.h"

#include "engine/input/VirtualInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;
using engine::VirtualInput;
using Skylark::AirplaneTouchControl;

namespace {

// The centre of the Stick Area, which spans 0 to 400 on both axes. Drags of 250 px and more from
// here end outside the area and are still expected to steer, so the finger keeps the stick once it
// has pressed it.
constexpr Vector2 kPress{200, 200};

class AirplaneTouchControlTest : public testing_support::GameTest {
protected:
    // Builds the stick the way a flight screen would, with one canvas unit per screen pixel, so
    // touch coordinates and widget positions can be compared directly. Both images start disabled
    // and the base sits at (300, 300), away from the points the tests press, so being shown and
    // being moved can only come from the press. The closing Step lets the components start before
    // the first touch.
    AirplaneTouchControlTest() {
        GameObject* canvas = Create("Canvas");
        canvas->AddComponent<engine::Canvas>()->scaleMode =
            engine::Canvas::ScaleMode::ConstantPixelSize;
        GameObject* area = Widget("Stick Area", canvas, {200, 200}, {400, 400});
        area->AddComponent<Image>();
        stick = area->AddComponent<AirplaneTouchControl>();
        base = Widget("Base", area, {300, 300}, {100, 100})->AddComponent<Image>();
        handle = Widget("Handle", &base->gameObject(), {0, 0}, {40, 40})->AddComponent<Image>();
        base->SetEnabled(false);
        handle->SetEnabled(false);
        stick->baseImage = base;
        stick->handleImage = handle;
        Step();
    }

    // An element centred at `position` from its parent's lower-left corner.
    GameObject* Widget(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
        GameObject* object = Create(name);
        object->SetParent(parent, false);
        auto* layout = object->AddComponent<RectTransform>();
        // With both anchors on one point the parent's size plays no part, and sizeDelta is the
        // widget's own size.
        layout->anchorMin = layout->anchorMax = {0, 0};
        layout->anchoredPosition = position;
        layout->sizeDelta = size;
        return object;
    }

    // Each touch helper runs one frame after the event, so the stick has handled it by the time
    // the test reads the axes.
    void Press(Vector2 at = kPress, int finger = 0) {
        runtime->input().TouchDown(finger, at.x, at.y);
        Step();
    }
    void DragTo(Vector2 at, int finger = 0) {
        runtime->input().TouchMove(finger, at.x, at.y);
        Step();
    }
    void Release(Vector2 at, int finger = 0) {
        runtime->input().TouchUp(finger, at.x, at.y);
        Step();
    }

    // An axis that nobody has registered also reads 0, so a zero here does not show that the axis
    // exists. The ownership test asks AxisExists for that.
    static float Horizontal() { return VirtualInput::GetAxis("Horizontal"); }
    static float Vertical() { return VirtualInput::GetAxis("Vertical"); }
    // The handle is a child of the base, and the base moves under the finger on a press, so this
    // is the knob's offset from the pressed point.
    Vector2 Knob() const { return handle->GetComponent<RectTransform>()->localPosition(); }

    AirplaneTouchControl* stick;
    Image* base;
    Image* handle;
};

TEST_F(AirplaneTouchControlTest, PressingShowsTheStickUnderTheFinger) {
    Press({150, 120});
    EXPECT_TRUE(base->enabled());
    EXPECT_TRUE(handle->enabled());
    Vector2 baseAt = base->GetComponent<RectTransform>()->screenPosition();
    Vector2 handleAt = handle->GetComponent<RectTransform>()->screenPosition();
    EXPECT_FLOAT_EQ(baseAt.x, 150);
    EXPECT_FLOAT_EQ(baseAt.y, 120);
    EXPECT_FLOAT_EQ(handleAt.x, 150);
    EXPECT_FLOAT_EQ(handleAt.y, 120);
    // The pressed point is kept as the centre that later drags are measured from, with z left at
    // 0.
    EXPECT_EQ(GetField(*stick, "m_Center"), engine::Json::array({150, 120, 0}));
    EXPECT_TRUE(GetField(*stick, "m_Dragging").get<bool>());
}

// The output is the drag's direction times its length over 100.01, with the vertical sign flipped.
// For {30, 40} the length is 50 and the direction (0.6, 0.8), which gives about 0.29997 and
// -0.39996. All cases share one touch, so each offset must be measured from the press and not from
// the previous position.
TEST_F(AirplaneTouchControlTest, ADragGivesItsDirectionTimesItsShareOfTheFullDistance) {
    struct Case {
        Vector2 drag;
        float horizontal, vertical;
    };
    // The length at which the output reaches 1, a little more than the 100 px the knob can travel.
    const float full = 100.01f;
    const Case cases[] = {
        {{50, 0}, 50 / full, 0},  {{-25, 0}, -25 / full, 0},
        {{0, 30}, 0, -30 / full},  // up reads negative
        {{0, -60}, 0, 60 / full}, {{30, 40}, 0.6f * 50 / full, -0.8f * 50 / full},
        {{0, 0}, 0, 0},
    };
    Press();
    for (const Case& c : cases) {
        DragTo(kPress + c.drag);
        EXPECT_NEAR(Horizontal(), c.horizontal, 1e-5) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(Vertical(), c.vertical, 1e-5) << c.drag.x << "," << c.drag.y;
    }
}

TEST_F(AirplaneTouchControlTest, FullDeflectionJustPastTheHandleDistanceAndTheKnobStopsThere) {
    struct Case {
        float drag;
        float output;
        float knob;
    };
    // The knob stops at 100 px, where the output is still 100 / 100.01, about 0.9999. The output
    // reaches 1 at 100.01 px, and further dragging changes neither.
    const Case cases[] = {
        {60, 60 / 100.01f, 60}, {100, 100 / 100.01f, 100}, {100.01f, 1, 100}, {250, 1, 100}};
    Press();
    for (const Case& c : cases) {
        DragTo(kPress + Vector2{c.drag, 0});
        EXPECT_NEAR(Horizontal(), c.output, 1e-6) << c.drag;
        EXPECT_NEAR(Knob().x, c.knob, 1e-3) << c.drag;
        EXPECT_NEAR(Knob().y, 0, 1e-3);
    }
    // In float arithmetic 1 + 1e-7 rounds to the next value above 1, so this allows exactly 1 and
    // nothing larger.
    EXPECT_LT(Horizontal(), 1.0f + 1e-7f);
    // The direction is (-0.6, 0.8) and the output is already full. The axis reads -0.8 for the
    // upward part, while the knob goes to 100 times the direction, (-60, 80), because only the
    // axis value is flipped.
    DragTo(kPress + Vector2{-300, 400});  // 500 px up and left
    EXPECT_NEAR(Horizontal(), -0.6f, 1e-6);
    EXPECT_NEAR(Vertical(), -0.8f, 1e-6);
    EXPECT_NEAR(Knob().x, -60, 1e-3);
    EXPECT_NEAR(Knob().y, 80, 1e-3);
}

// Each factor multiplies its own axis after the shared length is applied: a 50 px drag gives about
// 2 * 0.3 and -0.5 * 0.4.
TEST_F(AirplaneTouchControlTest, SensitivityScalesEachAxis) {
    stick->Xsensitivity = 2;
    stick->Ysensitivity = 0.5f;
    Press();
    DragTo(kPress + Vector2{30, 40});
    EXPECT_NEAR(Horizontal(), 2 * 0.6f * 50 / 100.01f, 1e-5);
    EXPECT_NEAR(Vertical(), -0.5f * 0.8f * 50 / 100.01f, 1e-5);
}

TEST_F(AirplaneTouchControlTest, ReleasingSetsBothAxesToExactlyZeroAndHidesTheStick) {
    Press();
    DragTo(kPress + Vector2{70, -20});
    // Without a deflection before the release, the zeros checked below would prove nothing.
    ASSERT_NE(Horizontal(), 0.0f);
    Release(kPress + Vector2{70, -20});
    EXPECT_EQ(Horizontal(), 0.0f);
    EXPECT_EQ(Vertical(), 0.0f);
    EXPECT_FALSE(base->enabled());
    EXPECT_FALSE(handle->enabled());
    EXPECT_FALSE(GetField(*stick, "m_Dragging").get<bool>());
    // -1 stands for no finger on the stick.
    EXPECT_EQ(GetField(*stick, "m_Id").get<int>(), -1);
    DragTo(kPress + Vector2{10, 10});  // a finger that is not on the stick moves nothing
    EXPECT_EQ(Horizontal(), 0.0f);
}

// Without a base the handle is not shown either, although it is assigned, but the drag still
// steers from the pressed point. Press, drag and release must all cope with the null image.
TEST_F(AirplaneTouchControlTest, WithoutABaseImageTheStickStaysWhereItIs) {
    stick->baseImage = nullptr;
    Press();
    EXPECT_FALSE(handle->enabled());
    DragTo(kPress + Vector2{20, 0});
    EXPECT_NEAR(Horizontal(), 20 / 100.01f, 1e-5);
    Release(kPress);
    EXPECT_EQ(Horizontal(), 0.0f);
    EXPECT_FALSE(handle->enabled());
}

// The stick uses the pointer id as an index into the touch list. Finger 3 is the only touch, so
// the list has one entry and index 3 lies outside it: the id is remembered, but the axis stays at
// 0.
TEST_F(AirplaneTouchControlTest, APointerIdThatIsNoPlaceInTheTouchListMovesNothing) {
    Press(kPress, 3);  // the only touch is at place 0
    DragTo(kPress + Vector2{50, 0}, 3);
    EXPECT_EQ(Horizontal(), 0.0f);
    EXPECT_EQ(GetField(*stick, "m_Id").get<int>(), 3);
}

TEST_F(AirplaneTouchControlTest, TheStickOwnsItsAxesWhileEnabled) {
    struct Case {
        AirplaneTouchControl::AxisOption option;
        bool horizontal, vertical;
    };
    using Option = AirplaneTouchControl::AxisOption;
    const Case cases[] = {{Option::Both, true, true},
                          {Option::OnlyHorizontal, true, false},
                          {Option::OnlyVertical, false, true}};
    for (const Case& c : cases) {
        // The stick is switched off before axesToUse changes, so enabling it again registers the
        // axes of the new option and none is left from the previous case.
        stick->SetEnabled(false);
        EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
        EXPECT_FALSE(VirtualInput::AxisExists("Vertical"));
        stick->axesToUse = c.option;
        stick->SetEnabled(true);
        EXPECT_EQ(VirtualInput::AxisExists("Horizontal"), c.horizontal);
        EXPECT_EQ(VirtualInput::AxisExists("Vertical"), c.vertical);
        // Both values arrive with their signs unchanged, so the flip of an upward drag happens
        // before this call. The part for an axis the stick does not own is dropped.
        stick->UpdateVirtualAxes({0.25f, -0.75f, 0});
        EXPECT_EQ(Horizontal(), c.horizontal ? 0.25f : 0.0f);
        EXPECT_EQ(Vertical(), c.vertical ? -0.75f : 0.0f);
    }
    // Disabling takes the names away even from a control that registered them later.
    VirtualInput::RegisterAxis("Vertical")->Update(0.5f);
    // The last case left the stick enabled with OnlyVertical, so Vertical is a name it gives up
    // here.
    stick->SetEnabled(false);
    EXPECT_FALSE(VirtualInput::AxisExists("Vertical"));
}

}  // namespace
