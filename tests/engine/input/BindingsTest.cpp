// Rebinding the named axes and buttons, and catching the next press of a device for it: what is
// caught, what cancels, and that nothing else sees the press.

#include "tests/engine/input/InputFixture.h"

#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"

#include <functional>
#include <optional>

using namespace engine;

namespace {

using InputTest = testing_support::InputTest;
using Device = InputSystem::CaptureDevice;

TEST_F(InputTest, ARebindingMovesTheNameToItsNewInputsUntilTheDefaultsReturn) {
    // A copy of the current binding. Changing just its negative side keeps the positive inputs as
    // they were, and nothing takes effect until SetAxis.
    AxisBinding roll = *InputBindings::Axis("Roll");
    roll.negative = {KeyCode::J};
    // The sign names the direction of the stick that counts, so pushing this one towards +1 drives
    // Roll towards -1.
    roll.negativeSticks = {{StickAxis::RightY, 1}};
    ASSERT_TRUE(InputBindings::SetAxis("Roll", roll));
    ASSERT_TRUE(InputBindings::SetButton("Brakes", {KeyCode::B, KeyCode::PadY}));
    input.KeyDown(KeyCode::J);
    input.KeyDown(KeyCode::A);
    input.KeyDown(KeyCode::Space);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Roll"), -1.0f) << "J, and A no more";
    EXPECT_FALSE(Input::GetButton("Brakes")) << "Space no more";
    input.KeyUp(KeyCode::J);
    input.KeyDown(KeyCode::B);
    input.SetStick(StickAxis::RightY, 0.6f);
    Step();
    EXPECT_TRUE(Input::GetButton("Brakes"));
    // The limit of -0.4 leaves room for the dead zone, which would turn a push of 0.6 into about
    // 0.53.
    EXPECT_LT(Input::GetAxisRaw("Roll"), -0.4f) << "the right stick pushed up";
    // The stick and B are let go before the defaults return, so that what is read afterwards comes
    // from A and Space. Those two have been held since the first step and need no new press.
    input.SetStick(StickAxis::RightY, 0);
    input.KeyUp(KeyCode::B);
    InputBindings::RestoreDefaults();
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Roll"), -1.0f) << "A again";
    EXPECT_TRUE(Input::GetButton("Brakes"));
}

TEST(InputBindingsNames, OnlyKnownKeyDrivenNamesRebind) {
    // A mouse axis can be read by name through Input::GetAxis, yet it has no binding: setting it
    // fails and looking it up gives null.
    EXPECT_FALSE(InputBindings::SetAxis("Mouse X", {}));
    EXPECT_FALSE(InputBindings::SetAxis("Throttle", {}));
    EXPECT_FALSE(InputBindings::SetButton("Fire", {KeyCode::F}));
    EXPECT_EQ(InputBindings::Axis("Mouse X"), nullptr);
    // Stops the test on null, as the next line follows the pointer.
    ASSERT_NE(InputBindings::DefaultButton("Cancel"), nullptr);
    EXPECT_EQ(InputBindings::DefaultButton("Cancel")->front(), KeyCode::Escape);
}

struct CaptureCase {
    const char* name;
    Device device;
    bool sticks;
    // Run once the capture is listening, between two steps, so the press arrives as it would
    // during a frame.
    std::function<void(InputSystem&)> press;
    std::optional<InputSystem::Captured> expected;  // nothing: still listening
};

// The test compares all three fields of a capture, so this and Stick leave the part that does not
// apply at its empty value.
InputSystem::Captured Key(KeyCode key) {
    return {false, key, {}};
}
InputSystem::Captured Stick(StickAxis axis, int sign) {
    return {false, KeyCode::None, {axis, sign}};
}
// A cancelled capture names no key, not even the one that cancelled it.
const InputSystem::Captured kCancelled{true, KeyCode::None, {}};

// GoogleTest finds this by the argument's type and prints the case's name in its messages instead
// of the raw bytes of the struct. It has to stay in the namespace of CaptureCase to be found.
void PrintTo(const CaptureCase& value, std::ostream* out) {
    *out << value.name;
}

class CaptureTest : public InputTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureTest, TheNextPressOfTheDeviceIsCaughtAndSeenByNothingElse) {
    const CaptureCase& c = GetParam();
    Step();
    input.BeginCapture(c.device, c.sticks);
    // A step with nothing pressed must leave the capture empty and still listening.
    Step();
    EXPECT_FALSE(input.TakeCaptured()) << "nothing pressed yet";
    c.press(input);
    Step();
    std::optional<InputSystem::Captured> caught = input.TakeCaptured();
    // Ends the test if one side has a result and the other has not, so both can be dereferenced
    // further down.
    ASSERT_EQ(caught.has_value(), c.expected.has_value());
    // Taking the result also clears it; a second call in the same frame gets nothing.
    EXPECT_FALSE(input.TakeCaptured()) << "given once";
    // The press was one this capture does not accept, such as a mouse button while listening for a
    // key. It must neither end nor cancel the listening.
    if (!caught) {
        EXPECT_TRUE(input.capturing()) << "still listening";
        return;
    }
    EXPECT_EQ(caught->cancelled, c.expected->cancelled);
    EXPECT_EQ(caught->key, c.expected->key);
    EXPECT_EQ(caught->stick, c.expected->stick);
    // Still the frame in which the press was caught, when it would otherwise show as newly down.
    // The list holds the keys the accepted and cancelling cases press.
    for (KeyCode key : {KeyCode::J, KeyCode::Escape, KeyCode::PadB, KeyCode::PadA})
        EXPECT_FALSE(Input::GetKeyDown(key)) << "the press is the capture's alone";
    EXPECT_FALSE(Input::GetButtonDown("Cancel"));
}

// A press of the other device cancels: PadA while listening to the keyboard, J while listening to
// the controller. A stick counts from about halfway, so -0.8 is caught with sign -1 and 0.4 is
// passed over, and a full push is ignored when the capture was begun without sticks. The last
// argument turns the name into the test's suffix, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Presses, CaptureTest,
    ::testing::Values(
        CaptureCase{"AKey", Device::Keyboard, false,
                    [](InputSystem& in) { in.KeyDown(KeyCode::J); }, Key(KeyCode::J)},
        CaptureCase{"EscapeCancels", Device::Keyboard, false,
                    [](InputSystem& in) { in.KeyDown(KeyCode::Escape); }, kCancelled},
        CaptureCase{"AControllerButtonCancelsTheKeyboard", Device::Keyboard, false,
                    [](InputSystem& in) { in.KeyDown(KeyCode::PadA); }, kCancelled},
        CaptureCase{"AMouseButtonIsNoKey", Device::Keyboard, false,
                    [](InputSystem& in) { in.KeyDown(KeyCode::Mouse0); }, std::nullopt},
        CaptureCase{"AControllerButton", Device::Controller, true,
                    [](InputSystem& in) { in.KeyDown(KeyCode::PadB); }, Key(KeyCode::PadB)},
        CaptureCase{"AKeyCancelsTheController", Device::Controller, true,
                    [](InputSystem& in) { in.KeyDown(KeyCode::J); }, kCancelled},
        CaptureCase{"AStickPastHalfway", Device::Controller, true,
                    [](InputSystem& in) { in.SetStick(StickAxis::LeftX, -0.8f); },
                    Stick(StickAxis::LeftX, -1)},
        CaptureCase{"AStickPushedALittle", Device::Controller, true,
                    [](InputSystem& in) { in.SetStick(StickAxis::LeftY, 0.4f); }, std::nullopt},
        CaptureCase{"NoSticksForAButton", Device::Controller, false,
                    [](InputSystem& in) { in.SetStick(StickAxis::RightX, 1); }, std::nullopt}),
    [](const ::testing::TestParamInfo<CaptureCase>& info) { return info.param.name; });

TEST_F(InputTest, AStickAlreadyPushedCountsOnlyOnceBackNearTheMiddle) {
    input.SetStick(StickAxis::RightY, 0.9f);
    Step();
    input.BeginCapture(Device::Controller, true);
    Step();
    EXPECT_FALSE(input.TakeCaptured()) << "held from before";
    input.SetStick(StickAxis::RightY, 0);
    // A step with the stick at rest lets the capture see it back in the middle. From then on a
    // push counts as new, though it goes to the same 0.9 that was passed over before.
    Step();
    input.SetStick(StickAxis::RightY, 0.9f);
    Step();
    std::optional<InputSystem::Captured> caught = input.TakeCaptured();
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->stick, (StickDirection{StickAxis::RightY, 1}));
}

TEST_F(InputTest, TheCaughtPressKeepsTheInterfaceOffUntilItIsLetGo) {
    input.BeginCapture(Device::Keyboard, false);
    // Pressed right after the capture began, with no step between, and still caught.
    input.KeyDown(KeyCode::Return);
    Step();
    ASSERT_TRUE(input.TakeCaptured());
    Step();
    // Taking the result does not end the capture while the caught key is down. Otherwise the same
    // press of Return could go on to work the interface.
    EXPECT_TRUE(input.capturing()) << "Return still held";
    input.KeyUp(KeyCode::Return);
    Step();
    EXPECT_FALSE(input.capturing());
    input.BeginCapture(Device::Keyboard, false);
    // With no caught key held, cancelling ends the capture at once, without waiting for a step.
    input.CancelCapture();
    EXPECT_FALSE(input.capturing());
    input.KeyDown(KeyCode::J);
    Step();
    EXPECT_FALSE(input.TakeCaptured());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::J)) << "seen as ever once the listening stopped";
}

}  // namespace
