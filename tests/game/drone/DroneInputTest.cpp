// The drone's input side: the flags from the keys, the controller and the on-screen controls,
// the heading jumps with their twirls, the passages, the hub's reset and tutorial, and the eight
// rectangles read with two fingers at any frame rate.

#include "tests/game/drone/DroneFixture.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Gui.h"

#include <gmock/gmock.h>

using namespace drone_testing;
using engine::KeyCode;

namespace {

// An animator that shows which pulse it saw: each twirl is a state of its own.
const char* const kAnimated = R"(, "animatedObject": 2)";
const char* const kAnimator = R"(,
    {"id": 2, "name": "Animated", "components": [{"type": "Animator",
      "states": [{"name": "Hover"}, {"name": "Flying"},
                 {"name": "TwirlLeft", "duration": 0.5, "next": "Hover"},
                 {"name": "TwirlRight", "duration": 0.5, "next": "Hover"}],
      "transitions": [{"from": "Hover", "to": "Flying", "parameter": "idle", "value": false},
                      {"from": "Hover", "to": "TwirlLeft", "parameter": "twirl_left"},
                      {"from": "Hover", "to": "TwirlRight", "parameter": "twirl_right"}],
      "parameters": ["idle", "left_passage", "right_passage", "twirl_left", "twirl_right"]}]})";

struct KeyCase {
    KeyCode key;
    const char* flags;
};

class KeyFlagTest : public DroneTest, public testing::WithParamInterface<KeyCase> {};

// W forward, A / D (and Q / E) sideways, J / L turn, I / K up and down, and the same on the
// controller, each reaching one flag only.
TEST_P(KeyFlagTest, EachKeyCommandsItsMovement) {
    LoadDrone();
    input().KeyDown(GetParam().key);
    Step(1, kStep);
    EXPECT_EQ(CommandedFlags(), GetParam().flags);
    input().KeyUp(GetParam().key);
    Step(30, kStep);
    EXPECT_EQ(CommandedFlags(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyFlagTest,
                         testing::Values(KeyCase{KeyCode::W, "W"}, KeyCase{KeyCode::UpArrow, "W"},
                                         KeyCase{KeyCode::S, "S"}, KeyCase{KeyCode::A, "A"},
                                         KeyCase{KeyCode::Q, "A"}, KeyCase{KeyCode::D, "D"},
                                         KeyCase{KeyCode::E, "D"}, KeyCase{KeyCode::I, "I"},
                                         KeyCase{KeyCode::K, "K"}, KeyCase{KeyCode::J, "J"},
                                         KeyCase{KeyCode::LeftArrow, "J"}, KeyCase{KeyCode::L, "L"},
                                         KeyCase{KeyCode::PadLeft, "A"},
                                         KeyCase{KeyCode::PadRightShoulder, "I"},
                                         KeyCase{KeyCode::PadDown, "K"}));

TEST_F(DroneTest, TheOnScreenStickDrivesAndTurnsAndItsButtonsSlide) {
    LoadDrone();
    engine::TouchControls::SetAxis("Vertical", 0.4f);
    engine::TouchControls::SetAxis("Horizontal", -0.2f);
    engine::TouchControls::SetButton("Button right", true);
    engine::TouchControls::SetButton("Button up", false);
    Step(1, kStep);
    EXPECT_EQ(CommandedFlags(), "WDJ");
    engine::TouchControls::SetAxis("Vertical", -1);
    engine::TouchControls::SetAxis("Horizontal", 0.7f);
    engine::TouchControls::SetButton("Button right", false);
    engine::TouchControls::SetButton("Button up", true);
    Step(1, kStep);
    EXPECT_EQ(CommandedFlags(), "SIL");
    for (const char* name : {"Vertical", "Horizontal"})
        engine::TouchControls::RemoveAxis(name);
    for (const char* name : {"Button right", "Button up"})
        engine::TouchControls::RemoveButton(name);
}

TEST_F(DroneTest, TheHubsResetSendsTheHeadingBackAndIsConsumed) {
    LoadDrone();
    SetField(*script, "wantedYRotation", 250.0f);
    hub().bReset = true;
    Step(1, kStep);
    EXPECT_TRUE(log.Contains("RESET: 250"));
    EXPECT_FLOAT_EQ(WantedHeading(), 0.0f);
    EXPECT_FALSE(hub().bReset);
}

TEST_F(DroneTest, TwirlKeysJumpTheHeadingAndPulseTheAnimationForOneFrame) {
    LoadDrone("Room", kAnimated, kAnimator);
    auto* animator = engine::GameObject::Find("Animated")->GetComponent<engine::Animator>();
    input().KeyDown(KeyCode::U);
    Step(1, kStep);
    EXPECT_FLOAT_EQ(WantedHeading(), -100.0f);
    EXPECT_TRUE(animator->IsInState("TwirlLeft")) << animator->currentStateName();
    EXPECT_FALSE(animator->GetBool("twirl_left")) << "down again by the frame's end";
    input().KeyUp(KeyCode::U);
    Step(30, kStep);  // the twirl is over; the held key pressed nothing more
    EXPECT_TRUE(animator->IsInState("Hover")) << animator->currentStateName();
    EXPECT_FLOAT_EQ(WantedHeading(), -100.0f);
    input().KeyDown(KeyCode::O);
    Step(1, kStep);
    EXPECT_FLOAT_EQ(WantedHeading(), 0.0f);
    EXPECT_TRUE(animator->IsInState("TwirlRight")) << animator->currentStateName();
    Step(100, kStep);
    EXPECT_NEAR(Heading(), 0.0f, 0.01f);
}

TEST_F(DroneTest, TheAnimationHearsIdleAndTheHeldPassages) {
    LoadDrone("Room", kAnimated, kAnimator);
    auto* animator = engine::GameObject::Find("Animated")->GetComponent<engine::Animator>();
    Step(1, kStep);
    EXPECT_TRUE(animator->GetBool("idle"));
    input().KeyDown(KeyCode::Q);
    Step(2, kStep);
    EXPECT_TRUE(animator->GetBool("left_passage"));
    EXPECT_FALSE(animator->GetBool("right_passage"));
    EXPECT_FALSE(animator->GetBool("idle")) << "the passage slides the drone";
    EXPECT_TRUE(animator->IsInState("Flying"));
    input().KeyUp(KeyCode::Q);
    input().KeyDown(KeyCode::E);
    Step(1, kStep);
    EXPECT_FALSE(animator->GetBool("left_passage"));
    EXPECT_TRUE(animator->GetBool("right_passage"));
}

TEST_F(DroneTest, WithoutAnAnimatorTheHeadingStillJumps) {
    LoadDrone();
    input().KeyDown(KeyCode::O);
    Step(1, kStep);
    EXPECT_FLOAT_EQ(WantedHeading(), 100.0f);
    EXPECT_TRUE(log.Errors().empty());
}

// The tutorial's popup freezes the frame's input: the last command stays in force.
TEST_F(DroneTest, WhileTheTutorialShowsTheLastCommandHolds) {
    LoadDrone();
    input().KeyDown(KeyCode::W);
    Step(2, kStep);
    hub().bInfo = true;
    input().KeyUp(KeyCode::W);
    input().KeyDown(KeyCode::U);
    Step(40, kStep);
    EXPECT_TRUE(Private<bool>("W"));
    EXPECT_FLOAT_EQ(WantedHeading(), 0.0f) << "no jump either";
    EXPECT_GT(body->velocity().z, 10.0f) << "still flying forward";
    hub().bInfo = false;
    Step(1, kStep);
    EXPECT_FALSE(Private<bool>("W"));
}

// --- The rectangle buttons ---

class RectangleTest : public DroneTest {
protected:
    void SetUp() override {
        LoadDrone("Room", R"(, "mobile_turned_on": true, "buttonTexture": "circle")");
    }
    // A finger at a point given in percent of the screen from its top left.
    void Finger(int id, float xPercent, float yPercent, bool down = true) {
        float x = xPercent / 100 * engine::Screen::width();
        float y = (1 - yPercent / 100) * engine::Screen::height();
        if (down)
            input().TouchDown(id, x, y);
        else
            input().TouchUp(id, x, y);
    }
};

TEST_F(RectangleTest, AFingerInAnOverlapSetsBothFlagsAndLiftingItClearsThem) {
    Finger(1, 12, 70);
    Step(1, kStep);
    EXPECT_EQ(CommandedFlags(), "WA");
    Finger(1, 12, 70, false);
    Step(1, kStep);
    EXPECT_EQ(CommandedFlags(), "");
}

TEST_F(RectangleTest, TwoFingersCommandTogetherAndAThirdIsIgnored) {
    Finger(1, 15, 60);  // forward
    Finger(2, 80, 85);  // down
    Finger(3, 90, 70);  // turn right: a third finger
    Step(1, kStep);
    EXPECT_EQ(CommandedFlags(), "WK");
    Finger(1, 15, 60, false);
    Step(1, kStep);
    EXPECT_EQ(CommandedFlags(), "KL") << "the third finger is now the second";
}

TEST_F(RectangleTest, TheKeysStillCommandBesideTheRectangles) {
    Finger(1, 80, 60);  // up
    input().KeyDown(KeyCode::W);
    Step(2, kStep);
    EXPECT_EQ(CommandedFlags(), "WI");
}

TEST_F(RectangleTest, TheRectanglesAreDrawnInTheirOrderInPixels) {
    Step(1, kStep);
    const auto& commands = engine::Gui::commands();
    ASSERT_EQ(commands.size(), 8u);
    // On the 1280 x 720 screen: 12.8 and 7.2 pixels a percent.
    auto expectRect = [](const engine::Rect& rect, engine::Rect expected) {
        EXPECT_NEAR(rect.x, expected.x, 1e-3f);
        EXPECT_NEAR(rect.y, expected.y, 1e-3f);
        EXPECT_NEAR(rect.width, expected.width, 1e-3f);
        EXPECT_NEAR(rect.height, expected.height, 1e-3f);
    };
    expectRect(commands[0].rect, {128, 396, 179.2f, 144});      // forward
    expectRect(commands[3].rect, {256, 486, 179.2f, 144});      // right
    expectRect(commands[7].rect, {1100.8f, 486, 179.2f, 144});  // turn right
    for (const engine::GuiCommand& command : commands)
        EXPECT_EQ(command.texture, "circle");
}

// The rectangles are read at the start of each physics step, so a finger on forward flies the
// drone whether a frame holds two steps, one, or none.
class RectangleRateTest : public RectangleTest, public testing::WithParamInterface<int> {};

TEST_P(RectangleRateTest, AFingerOnForwardFliesAtAnyFrameRate) {
    Finger(1, 15, 60);
    StepSeconds(2, 1.0 / GetParam());
    EXPECT_GT(drone->transform().position().z, 15.0f);
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, RectangleRateTest, testing::Values(30, 50, 60, 120, 144));

}  // namespace
