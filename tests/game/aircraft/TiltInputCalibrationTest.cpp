// Tilt calibration: after Play (delayed) and after a resume (at once), only while tilt steering
// is chosen; the popup while the player holds still; the held attitude reading 0 afterwards.

#include "tests/support/GameTest.h"

#include "game/aircraft/ControlsPrefs.h"
#include "game/aircraft/TiltInputCalibration.h"
#include "game/core/UIEventsPublisher.h"
#include "game/level/PauseController.h"

#include "engine/input/TiltInput.h"
#include "engine/input/VirtualInput.h"

#include <cmath>

using engine::TiltInput;
using engine::Vector3;
using Skylark::TiltInputCalibration;

namespace {

// A device turned by `degrees` about the axis the option measures, from upright.
Vector3 Held(float degrees, TiltInput::AxisOption option) {
    // The result has length 1. At 0 degrees both options give (0, -1, 0); at 90 degrees the
    // forward option gives (1, 0, 0) and the other (0, 0, 1).
    float r = degrees * 3.14159265f / 180.0f;
    if (option == TiltInput::AxisOption::ForwardAxis) return {std::sin(r), -std::cos(r), 0};
    return {0, -std::cos(r), std::sin(r)};
}

// Each test holds an attitude, triggers a calibration through Play or a resume, moves game time on
// and reads centreAngleOffset and the popup. The constructor's Step lets the components start
// before the first event.
class TiltInputCalibrationTest : public testing_support::GameTest {
protected:
    TiltInputCalibrationTest() {
        ControlsPrefs::SetTiltEnabled(true);
        publisher = Create("UI")->AddComponent<UIEventsPublisher>();
        pause = Create("LevelScripts")->AddComponent<Skylark::PauseController>();
        engine::GameObject* tiltControl = Create("Tilt Control");
        tiltControl->SetActive(false);  // registers its axis name when shown
        tilt = tiltControl->AddComponent<TiltInput>();
        tilt->axisName = "Roll";
        tiltControl->SetActive(true);
        popup = Create("Hold Still");
        popup->SetActive(false);
        calibration = Create("Calibration")->AddComponent<TiltInputCalibration>();
        // Target and popup are set before the Step below, so the calibration has both when it
        // starts.
        calibration->calibrationTarget = tilt;
        calibration->calibrationPopup = popup;
        Step();
    }

    // The Step lets TiltInput take in the new reading; without it GetAxis would still give the
    // value of the last attitude.
    void Hold(const Vector3& acceleration) {
        runtime->input().SetAcceleration(acceleration);
        Step();
    }
    double Now() { return engine().clock().time(); }

    UIEventsPublisher* publisher;
    Skylark::PauseController* pause;
    TiltInput* tilt;
    engine::GameObject* popup;
    TiltInputCalibration* calibration;
};

// The popup comes 8 s after Play and the measurement 3 s later, at 11 s; the checks sit 0.1 s to
// either side of both moments.
TEST_F(TiltInputCalibrationTest, PlayCalibratesAfterTheDelayAndTheHeldAttitudeThenReadsZero) {
    Hold(Held(15, TiltInput::AxisOption::ForwardAxis));
    EXPECT_NEAR(engine::VirtualInput::GetAxis("Roll"), 15.0f / 25.0f, 1e-4);
    double pressed = Now();
    publisher->PublishPlay();
    StepUntilGameTime(pressed + 7.9);
    EXPECT_FALSE(popup->activeSelf());
    StepUntilGameTime(pressed + 8.1);
    EXPECT_TRUE(popup->activeSelf());
    StepUntilGameTime(pressed + 10.9);
    EXPECT_FLOAT_EQ(tilt->centreAngleOffset, 0);
    StepUntilGameTime(pressed + 11.1);
    EXPECT_FALSE(popup->activeSelf());
    // The offset is the held angle negated, so 15 + (-15) = 0 and the axis rests at the centre.
    EXPECT_NEAR(tilt->centreAngleOffset, -15, 1e-3);
    EXPECT_NEAR(engine::VirtualInput::GetAxis("Roll"), 0, 1e-5);
    // Full tilt either way from the new centre.
    Hold(Held(40, TiltInput::AxisOption::ForwardAxis));
    // 40 - 15 = 25 degrees, which is full deflection; the hold at -10 below gives -10 - 15 = -25
    // and so -1.
    EXPECT_NEAR(engine::VirtualInput::GetAxis("Roll"), 1, 1e-4);
    Hold(Held(-10, TiltInput::AxisOption::ForwardAxis));
    EXPECT_NEAR(engine::VirtualInput::GetAxis("Roll"), -1, 1e-4);
}

TEST_F(TiltInputCalibrationTest, TheSidewaysOptionMeasuresTheOtherAxis) {
    tilt->tiltAroundAxis = TiltInput::AxisOption::SidewaysAxis;
    // The 0.2 on x is what the forward option would measure, about 13 degrees here, so an offset
    // of 30 shows that only y and z were used.
    Hold(Held(-30, TiltInput::AxisOption::SidewaysAxis) + Vector3{0.2f, 0, 0});
    pause->PublishUnPause();
    StepSeconds(3.1);
    EXPECT_NEAR(tilt->centreAngleOffset, 30, 1e-3);
}

TEST_F(TiltInputCalibrationTest, AResumeCalibratesAfterTheHoldStillWaitOnly) {
    Hold(Held(-20, TiltInput::AxisOption::ForwardAxis));
    double resumed = Now();
    pause->Unpause();
    // Already up with no Step after Unpause: a resume skips the 8 s delay that Play has and keeps
    // only the 3 s wait.
    EXPECT_TRUE(popup->activeSelf());
    StepUntilGameTime(resumed + 2.9);
    EXPECT_FLOAT_EQ(tilt->centreAngleOffset, 0);
    StepUntilGameTime(resumed + 3.1);
    EXPECT_NEAR(tilt->centreAngleOffset, 20, 1e-3);
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(TiltInputCalibrationTest, AZeroReadingSetsTheOffsetToZero) {
    // A value other than 0 beforehand, so that a written zero can be told from a field left alone.
    tilt->centreAngleOffset = 12;
    // No acceleration means no direction to measure; the result must still be a plain 0.
    Hold({0, 0, 0});
    pause->PublishUnPause();
    StepSeconds(3.1);
    EXPECT_EQ(tilt->centreAngleOffset, 0.0f);
}

TEST_F(TiltInputCalibrationTest, NothingHappensWhileSteeringWithTheSticks) {
    ControlsPrefs::SetTiltEnabled(false);
    Hold(Held(15, TiltInput::AxisOption::ForwardAxis));
    publisher->PublishPlay();
    pause->PublishUnPause();
    // Longer than the 11 s a calibration after Play needs, so neither trigger can still be waiting
    // when the checks run.
    StepSeconds(12);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(tilt->centreAngleOffset, 0.0f);
}

TEST_F(TiltInputCalibrationTest, GameTimeStandsStillWhilePaused) {
    Hold(Held(15, TiltInput::AxisOption::ForwardAxis));
    pause->PublishUnPause();
    // Stops game time in the middle of the hold-still wait. The 10 s of frames do not count
    // towards it, and the full 3 s are still to go once the scale is back at 1.
    engine().clock().SetTimeScale(0);
    StepSeconds(10);
    EXPECT_EQ(tilt->centreAngleOffset, 0.0f);
    engine().clock().SetTimeScale(1);
    StepSeconds(3.1);
    EXPECT_NEAR(tilt->centreAngleOffset, -15, 1e-3);
}

TEST_F(TiltInputCalibrationTest, WithoutATargetThePopupStaysUp) {
    calibration->calibrationTarget = nullptr;
    pause->PublishUnPause();
    // Past the 3 s at which the popup is hidden when there is a target.
    StepSeconds(5);
    EXPECT_TRUE(popup->activeSelf());
}

TEST_F(TiltInputCalibrationTest, ADisabledCalibrationNoLongerListens) {
    calibration->SetEnabled(false);
    pause->PublishUnPause();
    publisher->PublishPlay();
    EXPECT_FALSE(popup->activeSelf());
    // Enabling subscribes again, so the next resume shows the popup at once.
    calibration->SetEnabled(true);
    pause->PublishUnPause();
    EXPECT_TRUE(popup->activeSelf());
}

}  // namespace
