// The controls: button tints, toggles and their groups, sliders, the touch-controls stick and
// buttons.

#include "engine/input/TouchControls.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/VirtualInputButton.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::ElementsAre;
using testing::FloatNear;

namespace {

// Drives the controls with simulated fingers and mouse and checks what they show and publish. A
// fixture puts each control on an image under one canvas; a test gives input, runs Step so that
// the controls handle it, then reads the tint, the value, the recorded events or the static
// VirtualInput and TouchControls state. The slider and touch-control fixtures build on the first
// one and take a Step in their constructors, so their tests start with controls that have already
// run once.
class ControlsTest : public testing_support::UiTest {
protected:
    ControlsTest() { canvas = MakeCanvas(); }

    // A control on its own image, at (x, y) with the given size.
    template <class T>
    T* MakeControl(const char* name, Rect rect) {
        // The image gives the control an area to be pressed and a graphic to tint.
        Image* image = MakeWidget(canvas, name, rect);
        return image->gameObject().AddComponent<T>();
    }

    GameObject* canvas;
};

TEST_F(ControlsTest, ButtonTintShowsPressedAndDisabled) {
    auto* button = MakeControl<Button>("Play", {0, 0, 100, 100});
    Graphic* face = button->graphic();
    // One frame with no input, so that the resting tint is in place before it is compared.
    Step();
    EXPECT_EQ(face->tint(), button->normalColor);
    input.TouchDown(0, 50, 50);
    Step();
    EXPECT_EQ(face->tint(), button->pressedColor);
    EXPECT_EQ(button->state(), Selectable::State::Pressed);
    input.TouchUp(0, 50, 50);
    Step();
    EXPECT_EQ(face->tint(), button->normalColor);
    button->interactable = false;
    Step();
    EXPECT_EQ(face->tint(), button->disabledColor);
    // The tint reaches the colour that is drawn: with the disabled colour in force, the alpha
    // comes out at one half.
    EXPECT_THAT(face->DrawColor().a, FloatNear(0.5f, 1e-6f));
}

TEST_F(ControlsTest, ButtonTintShowsTheMouseHoveringOverIt) {
    auto* button = MakeControl<Button>("Play", {100, 100, 100, 100});
    Graphic* face = button->graphic();
    input.MouseMoveTo(150, 150);
    Step();
    EXPECT_EQ(button->state(), Selectable::State::Highlighted);
    EXPECT_EQ(face->tint(), button->highlightedColor);
    input.MouseMoveTo(20, 20);
    Step();
    EXPECT_EQ(face->tint(), button->normalColor);
    Application::SetMobilePlatform(true);  // no hovering on a phone
    input.MouseMoveTo(150, 150);
    Step();
    // Put back before the assertion, because the setting is static and could otherwise carry over
    // into later tests.
    Application::SetMobilePlatform(false);
    EXPECT_EQ(face->tint(), button->normalColor);
}

TEST_F(ControlsTest, AVirtualInputButtonIsHeldWhileAFingerIsOnIt) {
    auto* brake = MakeControl<VirtualInputButton>("Brake", {300, 0, 100, 100});
    // This is the name under which VirtualInput::GetButton finds the button, separate from the
    // object's name.
    brake->buttonName = "Brakes";
    input.TouchDown(1, 350, 50);
    Step();
    EXPECT_TRUE(VirtualInput::GetButton("Brakes"));
    // Both changes fall into one Step, with the second finger down before the first lifts, so at
    // least one finger is on the button throughout. A button that let go at the first lift would
    // fail here.
    input.TouchDown(2, 360, 60);  // a second finger on it, then the first lifts
    input.TouchUp(1, 350, 50);
    Step();
    EXPECT_TRUE(VirtualInput::GetButton("Brakes"));
    input.TouchUp(2, 360, 60);
    Step();
    EXPECT_FALSE(VirtualInput::GetButton("Brakes"));
    input.TouchDown(1, 350, 50);
    Step();
    // No Step follows, so the release has to happen inside SetActive itself, while finger 1 is
    // still down.
    brake->gameObject().SetActive(false);  // switched off while held: it lets go
    EXPECT_FALSE(VirtualInput::GetButton("Brakes"));
}

TEST_F(ControlsTest, PressOnADisabledButtonDoesNotClickIt) {
    auto* button = MakeControl<Button>("Play", {0, 0, 100, 100});
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    button->SetEnabled(false);
    // Both routes are tried, a tap through the input and a direct call from code, and neither may
    // reach the listener.
    Tap(50, 50);
    button->Press();
    EXPECT_EQ(clicks, 0);
    button->SetEnabled(true);
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsMarkOnlyWhileOn) {
    auto* toggle = MakeControl<Toggle>("Tilt", {0, 0, 100, 100});
    Image* mark = MakeWidget(&toggle->gameObject(), "Checkmark", {10, 10, 20, 20});
    // Keeps the mark out of hit testing, so that a press on the area it covers goes to the toggle.
    mark->raycastTarget = false;
    toggle->graphic = mark;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
    Step();
    EXPECT_EQ(mark->drawnAlpha(), 0.0f);
    Tap(50, 50);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(mark->drawnAlpha(), 1.0f);
    Tap(50, 50);
    // The two taps have left the toggle off. This turns it on silently, so the SetIsOn below finds
    // nothing to change, and only the taps show up in the list.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);  // no change, no event
    EXPECT_THAT(changes, ElementsAre(true, false));
}

TEST_F(ControlsTest, ToggleGroupKeepsOneChoice) {
    auto* group = Create("Controls")->AddComponent<ToggleGroup>();
    auto* classic = MakeControl<Toggle>("Classic", {0, 0, 100, 100});
    auto* mouse = MakeControl<Toggle>("Mouse", {200, 0, 100, 100});
    classic->group = group;
    mouse->group = group;
    std::vector<std::string> events;
    classic->onValueChanged.AddListener(
        [&events](bool on) { events.push_back(std::string("classic ") + BoolText(on)); });
    mouse->onValueChanged.AddListener(
        [&events](bool on) { events.push_back(std::string("mouse ") + BoolText(on)); });
    Step();
    Tap(50, 50);
    Tap(250, 50);
    // Tapping a lone toggle twice would turn it off; in a group the chosen toggle stays on, so
    // this tap adds no event.
    Tap(250, 50);  // the chosen one stays on
    EXPECT_FALSE(classic->isOn());
    EXPECT_TRUE(mouse->isOn());
    // Both toggles start off. The first tap chooses "classic"; the second turns it off before
    // "mouse" announces itself, so listeners hear of the old choice ending first.
    EXPECT_THAT(events, ElementsAre("classic True", "classic False", "mouse True"));
}

// A slider on a bar 200 wide that starts at x = 100. With the default range, a press at x gives (x
// - 100) / 200. Every announced value is appended to `values`.
class SliderTest : public ControlsTest {
protected:
    SliderTest() {
        slider = MakeControl<Slider>("Fuel bar", {100, 100, 200, 20});
        Image* fill = MakeWidget(&slider->gameObject(), "Fill", {});
        // The fill spans its parent, so its anchors alone decide how much of the bar it covers.
        fill->GetComponent<RectTransform>()->Stretch();
        fill->raycastTarget = false;
        slider->fillRect = fill->GetComponent<RectTransform>();
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        Step();
    }
    Slider* slider;
    std::vector<float> values;
};

TEST_F(SliderTest, FillAnchorsFollowTheValue) {
    slider->SetValue(0.3f);
    EXPECT_EQ(slider->fillRect->anchorMax, Vector2(0.3f, 1));
    // 0.3 of the 200-wide bar is 60, measured from the left edge at 100.
    EXPECT_EQ(slider->fillRect->ScreenRect(), (Rect{100, 100, 60, 20}));
    // Now the fill grows from the right edge: its left anchor moves to 1 - 0.3 = 0.7 and its right
    // one stays at 1. The direction is a plain field, so the anchors are read only after a Step.
    slider->direction = Slider::Direction::RightToLeft;
    Step();
    EXPECT_THAT(slider->fillRect->anchorMin.x, FloatNear(0.7f, 1e-6f));
    EXPECT_EQ(slider->fillRect->anchorMax, Vector2(1, 1));
}

TEST_F(SliderTest, ValueIsClampedRoundedAndAnnouncedOnChange) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // 3.6 rounds to 4 and is announced. 25 is clamped to 10 and is announced too. The last call
    // stores 2 without telling the listener, so `values` ends at 10 while the slider holds 2.
    slider->SetValue(3.6f);
    slider->SetValue(4.2f);  // still 4
    slider->SetValue(25);
    slider->SetValueWithoutNotify(2);
    EXPECT_EQ(slider->value(), 2.0f);
    EXPECT_THAT(values, ElementsAre(4.0f, 10.0f));
}

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheTrack) {
    input.TouchDown(0, 150, 110);
    Step();
    // (150 - 100) / 200 = 0.25: the press alone sets the value, before any drag.
    EXPECT_THAT(slider->value(), FloatNear(0.25f, 1e-6f));
    input.TouchMove(0, 260, 110);
    Step();
    // (260 - 100) / 200 = 0.8.
    EXPECT_THAT(slider->value(), FloatNear(0.8f, 1e-6f));
    // The finger has left the bar, but the drag goes on; (900 - 100) / 200 = 4 is clamped to 1.
    input.TouchMove(0, 900, 110);  // past the end
    Step();
    EXPECT_EQ(slider->value(), 1.0f);
    input.TouchUp(0, 900, 110);
    Step();
    slider->interactable = false;
    // Were the slider still interactable, this tap would set it to 0.1.
    Tap(120, 110);
    EXPECT_EQ(slider->value(), 1.0f);
}

// --- touch controls ---

class TouchControlsTest : public ControlsTest {
protected:
    // The stick covers 100 to 300 on both axes, so its centre is (200, 200), the origin that the
    // expected axis values are measured from.
    TouchControlsTest() {
        Image* base = MakeWidget(canvas, "Stick", {100, 100, 200, 200});
        stick = base->gameObject().AddComponent<TouchStick>();
        Image* knobImage = MakeWidget(&base->gameObject(), "Knob", {});
        auto* knobLayout = knobImage->GetComponent<RectTransform>();
        // Anchored and pivoted at the middle, the knob rests on the stick's centre, and its screen
        // position can be compared directly with the finger's.
        knobLayout->anchorMin = knobLayout->anchorMax = knobLayout->pivot = {0.5f, 0.5f};
        knobLayout->sizeDelta = {40, 40};
        knobImage->raycastTarget = false;
        stick->knob = knobLayout;
        // A drag of 50 from the centre is full deflection, so an axis reads offset / 50.
        stick->movementRange = 50;
        Image* up = MakeWidget(canvas, "Up", {600, 100, 80, 80});
        button = up->gameObject().AddComponent<TouchButton>();
        Step();
    }
    TouchStick* stick;
    TouchButton* button;
};

TEST_F(TouchControlsTest, StickPublishesTheDragFromItsCentreAndResetsOnRelease) {
    EXPECT_EQ(TouchControls::GetAxis("Horizontal"), 0.0f);
    input.TouchDown(0, 200, 200);  // the centre
    Step();
    input.TouchMove(0, 225, 180);
    Step();
    // The finger is 25 right of the centre and 20 below it: 25 / 50 = 0.5 and -20 / 50 = -0.4.
    EXPECT_THAT(TouchControls::GetAxis("Horizontal"), FloatNear(0.5f, 1e-6f));
    EXPECT_THAT(TouchControls::GetAxis("Vertical"), FloatNear(-0.4f, 1e-6f));
    EXPECT_EQ(stick->knob->screenPosition(), Vector2(225, 180));
    input.TouchMove(0, 400, 200);  // beyond the range: full deflection, knob at the rim
    Step();
    EXPECT_EQ(TouchControls::GetAxis("Horizontal"), 1.0f);
    // The finger is 200 away, but the knob stops 50 from the centre.
    EXPECT_EQ(stick->knob->screenPosition(), Vector2(250, 200));
    input.TouchUp(0, 400, 200);
    Step();
    EXPECT_EQ(TouchControls::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(TouchControls::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(stick->knob->screenPosition(), Vector2(200, 200));
}

TEST_F(TouchControlsTest, FloatingStickMeasuresFromWhereTheFingerCameDown) {
    stick->floating = true;
    // Well off the centre at (200, 200). A fixed stick would read this press as a deflection to
    // the left; a floating one takes it as the new origin and reads 0.
    input.TouchDown(0, 120, 120);
    Step();
    EXPECT_EQ(TouchControls::GetAxis("Horizontal"), 0.0f);
    input.TouchMove(0, 120, 145);
    Step();
    // 25 above the point of the press, over a range of 50.
    EXPECT_THAT(TouchControls::GetAxis("Vertical"), FloatNear(0.5f, 1e-6f));
}

TEST_F(TouchControlsTest, SecondFingerDoesNotTakeTheStickOver) {
    input.TouchDown(0, 200, 200);
    Step();
    input.TouchDown(1, 150, 150);
    Step();
    // If the stick followed this finger, the axis would turn negative; if it heeded the lift
    // below, the drag would end. Finger 0 still rests on the centre, so neither may happen.
    input.TouchMove(1, 100, 100);
    input.TouchUp(1, 100, 100);
    Step();
    EXPECT_TRUE(stick->isDragging());
    EXPECT_EQ(TouchControls::GetAxis("Horizontal"), 0.0f);
}

TEST_F(TouchControlsTest, ButtonIsHeldWhileAFingerIsOnIt) {
    input.TouchDown(2, 640, 140);
    Step();
    // The fixture sets no name, so this is the one a TouchButton has by default. The "up" in it is
    // part of the name, not a release.
    EXPECT_TRUE(TouchControls::GetButton("Button up"));
    input.TouchMove(2, 10, 10);  // sliding off keeps it held until the finger lifts
    Step();
    EXPECT_TRUE(TouchControls::GetButton("Button up"));
    input.TouchUp(2, 10, 10);
    Step();
    EXPECT_FALSE(TouchControls::GetButton("Button up"));
}

TEST_F(TouchControlsTest, DisabledControlsTakeTheirNamesAway) {
    stick->SetEnabled(false);
    button->SetEnabled(false);
    // Read without a Step in between: the names must go as soon as the controls are disabled.
    // Asking for a button that no longer exists then gives false.
    EXPECT_FALSE(TouchControls::HasAxis("Horizontal"));
    EXPECT_FALSE(TouchControls::HasButton("Button up"));
    EXPECT_FALSE(TouchControls::GetButton("Button up"));
}

}  // namespace
