// The named engine axes: keys with their rate, the controller's sticks, the mouse.

#include "tests/engine/input/InputFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::FloatNear;

namespace {

using AxisTest = testing_support::InputTest;

// One frame at 60 Hz. The key axes move 3 units a second, so a step of this length changes them by
// 0.05, and going from the centre to full takes 20 steps.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(AxisTest, KeyAxisRisesAtItsRateAndRawJumps) {
    input.KeyDown(KeyCode::L);
    Step(1, kFrame);
    EXPECT_THAT(Input::GetAxis("Horizontal"), FloatNear(3.0f / 60.0f, 1e-5f));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    Step(19, kFrame);  // a third of a second in all
    // 20 steps of 0.05 add up to 1. The sum is built in floating point, so it is compared with a
    // tolerance.
    EXPECT_THAT(Input::GetAxis("Horizontal"), FloatNear(1.0f, 1e-5f));
    Step(5, kFrame);
    // Without a limit, 25 steps would have reached 1.25. The exact comparison shows the axis is
    // held at 1 itself.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // and stays there
}

TEST_F(AxisTest, ReleasedKeyAxisFallsBackToCentre) {
    input.KeyDown(KeyCode::W);
    // Longer than the third of a second the axis needs, so it is full when the key goes up.
    StepSeconds(0.5);
    input.KeyUp(KeyCode::W);
    Step(10, kFrame);
    EXPECT_THAT(Input::GetAxis("Vertical"), FloatNear(0.5f, 1e-4f));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    Step(10, kFrame);
    // The second ten steps use up the remaining 0.5. The fall has to stop on zero exactly, without
    // swinging past it or leaving a rounding remainder.
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(AxisTest, OppositeKeyTakesOverFromTheCentre) {
    input.KeyDown(KeyCode::RightArrow);
    StepSeconds(0.5);
    input.KeyDown(KeyCode::LeftArrow);
    // Both changes come before the next step, which therefore finds just the left arrow held.
    input.KeyUp(KeyCode::RightArrow);
    Step(1, kFrame);
    // The axis stood at +1. It drops to 0 first and then moves one step of 0.05 the other way;
    // without that drop it would read 0.95 here.
    EXPECT_THAT(Input::GetAxis("Roll"), FloatNear(-0.05f, 1e-5f));
}

TEST_F(AxisTest, BothKeysHeldCancel) {
    input.KeyDown(KeyCode::Q);
    input.KeyDown(KeyCode::E);
    Step(10, kFrame);
    EXPECT_EQ(Input::GetAxis("Yaw"), 0.0f);
}

TEST_F(AxisTest, AxisRatesFollowRealTimeNotGameTime) {
    Time::SetTimeScale(0);  // the pause screen still answers the keys
    input.KeyDown(KeyCode::D);
    // 20 steps of 0.05 in real time fill the axis. Measured in game time, which stands still at
    // scale 0, it would have stayed at 0.
    Step(20, kFrame);
    EXPECT_THAT(Input::GetAxis("Roll"), FloatNear(1.0f, 1e-5f));
}

struct StickCase {
    float stick;
    float expected;
};

class StickTest : public testing_support::InputTest,
                  public testing::WithParamInterface<StickCase> {};

TEST_P(StickTest, DeadZoneIsTakenOutAndTheRestStretched) {
    input.SetStick(StickAxis::LeftY, GetParam().stick);
    Step();
    // One step is enough for the full value: the rate that slows the keys does not apply to a
    // stick.
    EXPECT_THAT(Input::GetAxis("Vertical"), FloatNear(GetParam().expected, 1e-5f));
    EXPECT_THAT(Input::GetAxisRaw("Pitch"), FloatNear(GetParam().expected, 1e-5f));
}

// The first 0.15 of travel counts as nothing and the rest is stretched to reach 1: 0.575 gives
// (0.575 - 0.15) / 0.85 = 0.5, with the sign kept.
INSTANTIATE_TEST_SUITE_P(Cases, StickTest,
                         testing::Values(StickCase{0.1f, 0}, StickCase{0.15f, 0},
                                         StickCase{0.575f, 0.5f}, StickCase{1, 1},
                                         StickCase{-1, -1}, StickCase{-0.575f, -0.5f}));

TEST_F(AxisTest, StickAndKeysTogetherGiveTheLargerDeflection) {
    input.SetStick(StickAxis::LeftX, -0.6f);
    input.KeyDown(KeyCode::D);
    Step(2, kFrame);  // keys at +0.1
    EXPECT_LT(Input::GetAxis("Roll"), -0.4f);
    Step(20, kFrame);  // keys at +1
    // The larger deflection replaces the other. Adding the two would leave about 0.47, since the
    // stick at -0.6 still gives about -0.53.
    EXPECT_EQ(Input::GetAxis("Roll"), 1.0f);
}

TEST_F(AxisTest, MouseAxesReadThisFramesMovement) {
    input.MouseMove(10, -5);
    input.MouseMove(10, 0);
    input.Scroll(2);
    Step();
    // Movement within a frame is added up, 10 + 10 = 20, and scaled by 0.1.
    EXPECT_THAT(Input::GetAxis("Mouse X"), FloatNear(2.0f, 1e-5f));
    EXPECT_THAT(Input::GetAxis("Mouse Y"), FloatNear(-0.5f, 1e-5f));
    EXPECT_THAT(Input::GetAxis("Mouse ScrollWheel"), FloatNear(0.2f, 1e-5f));
    EXPECT_EQ(Input::mousePosition(), Vector3(20, -5, 0));
    // A step without mouse events reads zero, because movement is not carried over from the frame
    // before.
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(AxisTest, AccelerationAndScreenAreSettable) {
    input.SetAcceleration({0.1f, -0.9f, 0.2f});
    input.SetScreenSize(800, 480);
    EXPECT_EQ(Screen::width(), 800);  // at once, for layout before the first frame
    Step();
    EXPECT_EQ(Input::acceleration(), Vector3(0.1f, -0.9f, 0.2f));
    EXPECT_EQ(Screen::height(), 480);
}

TEST_F(AxisTest, GyroscopeReadsZeroUntilEnabledThenTurnsTheAttitude) {
    input.SetGyro({0, 1, 0});
    Step(1, 0.25);
    EXPECT_EQ(Input::gyro().rotationRate, Vector3(0, 0, 0));
    Input::gyro().enabled = true;
    Step(1, 0.25);
    EXPECT_EQ(Input::gyro().rotationRateUnbiased, Vector3(0, 1, 0));
    float turned = glm::degrees(glm::angle(Input::gyro().attitude));
    // One radian a second for 0.25 s is 0.25 radians, about 14.3 degrees. Had the step before
    // enabling counted as well, the turn would be twice that.
    EXPECT_THAT(turned, FloatNear(glm::degrees(0.25f), 1e-3f));
}

}  // namespace
