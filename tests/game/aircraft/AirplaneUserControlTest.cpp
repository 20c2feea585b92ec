// The aircraft's input through its physics step: the named axes read as requested attitudes,
// so the flight model receives corrections towards them; brakes, inverse pitch and mouse
// steering; and the soft start without aerodynamic correction.

#include "tests/support/GameTest.h"

#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/AirplaneUserControl.h"
#include "game/aircraft/ControlsPrefs.h"
#include "game/core/MainManager.h"

#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

using engine::InputSystem;
using Skylark::AeroplaneController;
using Skylark::AirplaneUserControl;

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
constexpr double kStep = 0.02;  // one physics step per frame

class AirplaneUserControlTest : public testing_support::GameTest {
protected:
    // Because the body is frozen, it has no speed either, so the drag expected in these tests has
    // no speed part. The drag of 0.5 is set before the first step, and the controller takes it as
    // its base value.
    AirplaneUserControlTest() {
        // The body is held still, so the attitude a case sets stays while it is measured.
        MainManager::Instance()->bPaused = true;
        aircraft = Create("Aircraft");
        body = aircraft->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetDrag(0.5f);
        airplane = aircraft->AddComponent<AeroplaneController>();
        control = aircraft->AddComponent<AirplaneUserControl>();
    }

    // Two steps: the first measures the attitude, the second steers from it.
    void Fly(float pitchDegrees, float rollDegrees) {
        aircraft->transform().SetEulerAngles({pitchDegrees, 0, rollDegrees});
        // One step would not be enough: the correction is worked out from the angles measured by
        // the step before.
        Step(2, kStep);
    }

    static float Clamped(float value) { return std::clamp(value, -1.0f, 1.0f); }

    engine::GameObject* aircraft;
    engine::Rigidbody* body;
    AeroplaneController* airplane;
    AirplaneUserControl* control;
};

TEST_F(AirplaneUserControlTest, ACentredStickSteersBackToLevelFlight) {
    struct Case {
        float pitch, roll;
        // The correction saturates once the error passes one radian.
        bool pitchSaturated, rollSaturated;
    };
    // One radian is about 57.3 degrees. A pitch of 70 degrees is 1.22 radians and is clamped to 1,
    // while 20 degrees gives 0.35 and passes unchanged.
    const Case cases[] = {{20, 30, false, false},
                          {-15, -40, false, false},
                          {70, 20, true, false},
                          {10, 80, false, true},
                          {-80, -70, true, true}};
    for (const Case& c : cases) {
        Fly(c.pitch, c.roll);
        // Angles of zero would make the sign checks at the end of the loop fail for the wrong
        // reason, so they are ruled out first.
        ASSERT_NE(airplane->RollAngle(), 0.0f);
        ASSERT_NE(airplane->PitchAngle(), 0.0f);
        // A centred stick asks for an angle of zero, so the correction is simply the measured
        // angle with its sign turned round.
        EXPECT_FLOAT_EQ(airplane->RollInput(), Clamped(-airplane->RollAngle()));
        EXPECT_FLOAT_EQ(airplane->PitchInput(), Clamped(-airplane->PitchAngle()));
        EXPECT_EQ(std::fabs(airplane->PitchInput()) == 1.0f, c.pitchSaturated) << c.pitch;
        EXPECT_EQ(std::fabs(airplane->RollInput()) == 1.0f, c.rollSaturated) << c.roll;
        // Levelling turns the other way from the bank and the pitch.
        EXPECT_LT(airplane->RollInput() * airplane->RollAngle(), 0);
        EXPECT_LT(airplane->PitchInput() * airplane->PitchAngle(), 0);
    }
}

TEST_F(AirplaneUserControlTest, TheThrottleIsAskedToRiseEverMoreSlowlyTowardsFull) {
    Step(1, kStep);
    // The starting value is larger than a single step can add, so the first comparison always
    // passes.
    float lastRise = 1;
    for (int i = 0; i < 50; ++i) {
        float before = airplane->Throttle();
        Step(1, kStep);
        // The request is the gap to full throttle, measured before the step. Each step therefore
        // closes the same small share of what is left, and the rises shrink without ever reaching
        // 1.
        EXPECT_FLOAT_EQ(airplane->ThrottleInput(), 1 - before);
        float rise = airplane->Throttle() - before;
        EXPECT_GT(rise, 0);
        EXPECT_LT(rise, lastRise);
        lastRise = rise;
    }
    EXPECT_LT(airplane->Throttle(), 1);
    EXPECT_FALSE(airplane->AirBrakes());
}

TEST_F(AirplaneUserControlTest, BrakesAskForNoThrottleAndMultiplyTheDrag) {
    // Thirty steps bring the throttle to roughly 0.16, enough for the drop under braking to be
    // seen.
    Step(30, kStep);
    ASSERT_GT(airplane->Throttle(), 0.1f);
    InputSystem::PressVirtualButton("Brakes");
    float before = airplane->Throttle();
    Step(1, kStep);
    EXPECT_TRUE(airplane->AirBrakes());
    // Braking asks for a throttle of zero, so the input is zero minus the current value.
    EXPECT_FLOAT_EQ(airplane->ThrottleInput(), -before);
    EXPECT_LT(airplane->Throttle(), before);
    EXPECT_FLOAT_EQ(body->drag(), 0.5f * 3);
    InputSystem::ReleaseVirtualButton("Brakes");
    // Drag has to return to exactly 0.5, which shows that the brake factor is applied to the base
    // value and does not build up from step to step.
    Step(1, kStep);
    EXPECT_FALSE(airplane->AirBrakes());
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
}

TEST_F(AirplaneUserControlTest, ARollDeflectionAsksForABankOfMaxRollAngle) {
    struct Case {
        float axis, maxRollAngle, rollInput;
    };
    // At level flight the input is the requested bank in radians: half of 80 degrees is 40
    // degrees, or 0.698. Full deflection asks for 80 degrees, or 1.396, and is clamped to 1.
    const Case cases[] = {
        {0.5f, 80, 40 * kRadiansPerDegree},
        {-0.25f, 80, -20 * kRadiansPerDegree},
        {1, 80, 1},
        {-1, 80, -1},
        {0.7f, 80, 56 * kRadiansPerDegree},
        {0.5f, 30, 15 * kRadiansPerDegree},
    };
    for (const Case& c : cases) {
        control->maxRollAngle = c.maxRollAngle;
        InputSystem::SetVirtualAxis("Roll", c.axis);
        // Yaw gets a different value from roll, so mixing up the two axes would show. It is passed
        // on directly, without conversion to an angle.
        InputSystem::SetVirtualAxis("Yaw", c.axis / 2);
        Fly(0, 0);
        EXPECT_NEAR(airplane->RollInput(), c.rollInput, 1e-5) << c.axis << " " << c.maxRollAngle;
        EXPECT_FLOAT_EQ(airplane->YawInput(), c.axis / 2);
    }
}

TEST_F(AirplaneUserControlTest, InversePitchFlipsThePitchAxisAndTheMouseAddsOnlyWhenOn) {
    struct Case {
        float pitch, mouseY;
        bool inverse, mouse;
        float pitchInput;
    };
    // A full pitch request is 80 degrees, or about 1.396 radians.
    const float full = 80 * kRadiansPerDegree;
    // Inversion changes the sign of the pitch axis only, so with the mouse on the third case gives
    // (0.1 - 0.25) x 1.396 = -0.209. With the mouse off its axis is ignored. In the last case the
    // two sum to a full request, which is clamped to 1.
    const Case cases[] = {
        {0.25f, 0.1f, false, false, 0.25f * full},
        {0.25f, 0.1f, true, false, -0.25f * full},
        {0.25f, 0.1f, true, true, (0.1f - 0.25f) * full},
        {0.25f, 0.1f, false, true, (0.1f + 0.25f) * full},
        {0, -0.3f, true, true, -0.3f * full},
        {0.5f, 0.5f, false, true, 1},
    };
    for (const Case& c : cases) {
        // Both settings are written for each case, since they would otherwise carry over from the
        // one before.
        ControlsPrefs::SetInversePitch(c.inverse);
        ControlsPrefs::SetMouseEnabled(c.mouse);
        InputSystem::SetVirtualAxis("Pitch", c.pitch);
        InputSystem::SetVirtualAxis("Mouse Y", c.mouseY);
        Fly(0, 0);
        EXPECT_NEAR(airplane->PitchInput(), c.pitchInput, 1e-5)
            << c.pitch << " " << c.mouseY << " " << c.inverse << " " << c.mouse;
    }
}

TEST_F(AirplaneUserControlTest, NoAerodynamicCorrectionForTheFirstThreeSecondsOfGameTime) {
    Step(1, kStep);
    EXPECT_EQ(airplane->AerodynamicEffect(), 0.0f);
    // With the time scale at zero five seconds of frames pass without game time moving, so a delay
    // measured in real time would already be over here.
    engine().clock().SetTimeScale(0);
    StepSeconds(5);
    EXPECT_EQ(airplane->AerodynamicEffect(), 0.0f);
    engine().clock().SetTimeScale(1);
    StepUntilGameTime(2.9);
    EXPECT_EQ(airplane->AerodynamicEffect(), 0.0f);
    StepUntilGameTime(3.1);
    // Once the delay has passed, the flight model has its own value of 0.02 back.
    EXPECT_FLOAT_EQ(airplane->AerodynamicEffect(), 0.02f);
}

// Whatever switches the aircraft off part way through its soft start (the level start shows the
// chosen aircraft by switching all five off and one on; a hold switches the control off until
// Play), the correction is not lost: it is back while the aircraft is off, and the flight that
// follows has its own soft start of 3 s.
TEST_F(AirplaneUserControlTest, ASoftStartCutShortStillGivesTheCorrectionBack) {
    struct Case {
        const char* name;
        void (*switchOff)(engine::GameObject& aircraft, AirplaneUserControl& control);
        void (*switchOn)(engine::GameObject& aircraft, AirplaneUserControl& control);
    };
    const Case cases[] = {
        {"aircraft hidden", [](engine::GameObject& a, AirplaneUserControl&) { a.SetActive(false); },
         [](engine::GameObject& a, AirplaneUserControl&) { a.SetActive(true); }},
        {"control off", [](engine::GameObject&, AirplaneUserControl& c) { c.SetEnabled(false); },
         [](engine::GameObject&, AirplaneUserControl& c) { c.SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* plane = Create(c.name);
        plane->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* flight = plane->AddComponent<AeroplaneController>();
        SetField(*flight, "m_AerodynamicEffect", 0.03f);
        auto* input = plane->AddComponent<AirplaneUserControl>();
        Step(1, kStep);
        ASSERT_EQ(flight->AerodynamicEffect(), 0.0f);
        StepSeconds(1, kStep);
        c.switchOff(*plane, *input);
        EXPECT_FLOAT_EQ(flight->AerodynamicEffect(), 0.03f);
        StepSeconds(5, kStep);
        c.switchOn(*plane, *input);
        EXPECT_EQ(flight->AerodynamicEffect(), 0.0f);
        StepSeconds(2.9, kStep);
        EXPECT_EQ(flight->AerodynamicEffect(), 0.0f);
        StepSeconds(0.2, kStep);
        EXPECT_FLOAT_EQ(flight->AerodynamicEffect(), 0.03f);
        // A quick off and on again starts over from the aircraft's own value, not from 0.
        c.switchOff(*plane, *input);
        c.switchOn(*plane, *input);
        c.switchOff(*plane, *input);
        EXPECT_FLOAT_EQ(flight->AerodynamicEffect(), 0.03f);
    }
}

TEST_F(AirplaneUserControlTest, WithoutAFlightModelItReportsAndSwitchesOff) {
    // The craft from the constructor has a flight model, so this second object is the only one
    // without it and the message must come from here.
    auto* lone = Create("Glider")->AddComponent<AirplaneUserControl>();
    Step(1, kStep);
    EXPECT_TRUE(log.Contains("AirplaneUserControl: AeroplaneController not found."));
    EXPECT_FALSE(lone->enabled());
}

}  // namespace
