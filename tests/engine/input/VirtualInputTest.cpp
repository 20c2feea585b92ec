// The named virtual axes and buttons and the touch-controls layer.

#include "engine/input/TouchControls.h"
#include "engine/input/VirtualInput.h"
#include "tests/engine/input/InputFixture.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

using VirtualInputTest = testing_support::InputTest;

// Exercises the registry of named axes and buttons that on-screen controls, scripts and keys all
// feed, and the TouchControls calls layered over it. Registering a name returns an object for the
// control to write to, while readers ask by name and get whichever object holds that name now.
// Axis values can be read at once, but the down and up edges of buttons are tied to frames, so
// those tests step the engine between a press and its check.
TEST_F(VirtualInputTest, ReadingAnUnknownAxisRegistersItAndReadsZero) {
    EXPECT_FALSE(VirtualInput::AxisExists("Roll"));
    // The read itself creates the entry, which is why AxisExists is checked on both sides of it.
    EXPECT_EQ(VirtualInput::GetAxis("Roll"), 0.0f);
    EXPECT_TRUE(VirtualInput::AxisExists("Roll"));
    EXPECT_FALSE(VirtualInput::GetButton("Brakes"));
    EXPECT_TRUE(VirtualInput::ButtonExists("Brakes"));
}

TEST_F(VirtualInputTest, TheLatestRegistrationIsTheOneReadersSee) {
    auto stick = VirtualInput::RegisterAxis("Pitch");
    stick->Update(0.4f);
    auto tilt = VirtualInput::RegisterAxis("Pitch");
    // The new registration starts from zero and does not take over the 0.4 of the old one.
    EXPECT_EQ(VirtualInput::GetAxis("Pitch"), 0.0f);
    tilt->Update(-0.7f);
    stick->Update(0.9f);  // the replaced axis reaches no one
    EXPECT_EQ(VirtualInput::GetAxis("Pitch"), -0.7f);
    VirtualInput::UnregisterAxis("Pitch");
    EXPECT_FALSE(VirtualInput::AxisExists("Pitch"));
    EXPECT_EQ(VirtualInput::GetAxis("Pitch"), 0.0f);
}

TEST_F(VirtualInputTest, ReplacedButtonNoLongerPresses) {
    auto first = VirtualInput::RegisterButton("Brakes");
    auto second = VirtualInput::RegisterButton("Brakes");
    // The first object is still valid to call, but the name now leads to the second, so the press
    // changes nothing for readers.
    first->Pressed();
    EXPECT_FALSE(VirtualInput::GetButton("Brakes"));
    second->Pressed();
    EXPECT_TRUE(VirtualInput::GetButton("Brakes"));
}

TEST_F(VirtualInputTest, PressDuringAFrameIsDownForTheWholeNextFrame) {
    auto button = VirtualInput::RegisterButton("Cancel");
    Step();
    button->Pressed();  // as an on-screen button does in its Update
    EXPECT_TRUE(VirtualInput::GetButton("Cancel"));
    // The press came after this frame had begun, so components that had already run would miss it.
    // The edge is held back to the next frame, where each of them can see it.
    EXPECT_FALSE(VirtualInput::GetButtonDown("Cancel"));
    Step();
    EXPECT_TRUE(VirtualInput::GetButtonDown("Cancel"));
    Step();
    EXPECT_FALSE(VirtualInput::GetButtonDown("Cancel"));
    button->Released();
    Step();
    EXPECT_TRUE(VirtualInput::GetButtonUp("Cancel"));
    EXPECT_FALSE(VirtualInput::GetButton("Cancel"));
}

TEST_F(VirtualInputTest, ScriptPressIsDownInTheFrameItIsGivenIn) {
    engine->AddFrameStartListener([this] {
        // Frame 2 is the one run by the second Step. A press made at the start of a frame counts
        // as down in that same frame, unlike one made after it has begun.
        if (Time::frameCount() == 2) InputSystem::PressVirtualButton("Brakes");
    });
    Step();
    EXPECT_FALSE(VirtualInput::GetButtonDown("Brakes"));
    Step();
    EXPECT_TRUE(VirtualInput::GetButtonDown("Brakes"));
    EXPECT_TRUE(VirtualInput::GetButton("Brakes"));
}

TEST_F(VirtualInputTest, ScriptAxisWritesTheRegisteredAxis) {
    auto axis = VirtualInput::RegisterAxis("Yaw");
    InputSystem::SetVirtualAxis("Yaw", 0.25f);
    EXPECT_EQ(axis->GetValue(), 0.25f);
    InputSystem::SetVirtualAxis("Throttle", 1);
    // Nobody registered Throttle, yet the value is kept and can be read.
    EXPECT_EQ(VirtualInput::GetAxis("Throttle"), 1.0f);
}

TEST_F(VirtualInputTest, KeyboardReachesTheSameNamesOnTheDesktop) {
    auto stick = VirtualInput::RegisterAxis("Roll");
    stick->Update(-0.2f);
    input.KeyDown(KeyCode::D);
    input.KeyDown(KeyCode::Escape);
    StepSeconds(0.5);
    EXPECT_EQ(VirtualInput::GetAxis("Roll"), 1.0f);  // the larger deflection wins
    EXPECT_TRUE(VirtualInput::GetButton("Cancel"));
    input.KeyUp(KeyCode::D);
    StepSeconds(0.5);
    // With the key released its share has fallen back to zero, and the stick's -0.2, which was
    // never overwritten, shows again.
    EXPECT_EQ(VirtualInput::GetAxis("Roll"), -0.2f);
}

TEST_F(VirtualInputTest, EveryEngineStartsWithAnEmptyRegistry) {
    VirtualInput::RegisterAxis("Roll")->Update(1);
    VirtualInput::RegisterButton("Brakes")->Pressed();
    // The old engine is destroyed first; assigning directly would build the new one while the old
    // still exists.
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_FALSE(VirtualInput::AxisExists("Roll"));
    EXPECT_FALSE(VirtualInput::ButtonExists("Brakes"));
}

// --- touch controls ---

TEST_F(VirtualInputTest, TouchControlNamesNobodyPublishesReadReleasedAndAreReportedOnce) {
    EXPECT_EQ(TouchControls::GetAxis("Throttle"), 0.0f);
    EXPECT_EQ(TouchControls::GetAxis("Throttle"), 0.0f);
    EXPECT_FALSE(TouchControls::GetButton("Button fire"));
    EXPECT_EQ(log.Count("no axis named \"Throttle\""), 1);
    EXPECT_EQ(log.Count("no button named \"Button fire\""), 1);
}

TEST_F(VirtualInputTest, TouchControlsReadWhatControlsPublishAndTheKeys) {
    // A value of 3 is stored as 1, the end of the axis range.
    TouchControls::SetAxis("Vertical", 3);  // clamped
    TouchControls::SetButton("Button up", false);
    EXPECT_EQ(TouchControls::GetAxis("Vertical"), 1.0f);
    EXPECT_FALSE(TouchControls::GetButton("Button up"));
    input.KeyDown(KeyCode::I);
    Step();
    // The control still publishes false, so the key alone is enough to press the button.
    EXPECT_TRUE(TouchControls::GetButton("Button up"));
    TouchControls::RemoveAxis("Vertical");
    TouchControls::RemoveButton("Button up");
    EXPECT_FALSE(TouchControls::HasAxis("Vertical"));
    // Vertical is also an engine axis, so the name stays known after the control is removed and
    // the read reports nothing.
    EXPECT_EQ(TouchControls::GetAxis("Vertical"), 0.0f);  // still a known engine axis
    EXPECT_EQ(log.Count("TouchControls"), 0);
}

}  // namespace
