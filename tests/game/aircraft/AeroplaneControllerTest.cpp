// The flight model step by step, on a real rigid body in the physics world.

#include "tests/support/GameTest.h"

#include "game/aircraft/AeroplaneController.h"
#include "game/core/MainManager.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace Skylark;
using engine::Vector3;

namespace {

// Calls Move every physics step with fixed inputs, as the aircraft's input component does.
class TestPilot : public engine::Behaviour {
public:
    float roll = 0, pitch = 0, yaw = 0, throttle = 0;
    bool brakes = false;
    bool flying = true;
    void FixedUpdate() override {
        // Move has to run inside the physics step, so the pilot calls it here and the tests just
        // set its fields.
        if (flying) GetComponent<AeroplaneController>()->Move(roll, pitch, yaw, throttle, brakes);
    }
};

// An aircraft at 100 m with gravity off, so that changes of velocity come from the flight model
// and drag. The drag of 0.1 and angular drag of 0.05 are the base figures the drag tests calculate
// from.
class AeroplaneControllerTest : public testing_support::GameTest {
protected:
    AeroplaneControllerTest() {
        aircraft = Create("Aircraft");
        aircraft->transform().SetPosition({0, 100, 0});
        body = aircraft->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetDrag(0.1f);
        body->SetAngularDrag(0.05f);
        aircraft->AddComponent<engine::BoxCollider>();
        plane = aircraft->AddComponent<AeroplaneController>();
        pilot = aircraft->AddComponent<TestPilot>();
        // Keeps the pilot from calling Move during the first step, before the controller has
        // started.
        pilot->flying = false;
        Step(1);  // everything starts
    }

    // One physics step with these inputs (frames of exactly one step).
    void Fly(int steps = 1) {
        // Flying is on for these steps alone, so a plain Step elsewhere advances the world without
        // calling Move.
        pilot->flying = true;
        Step(steps, 0.02);
        pilot->flying = false;
    }
    // Reads a member of the controller by name, for values it has no accessor for.
    float Field(const char* name) { return GetField(*plane, name).get<float>(); }

    engine::GameObject* aircraft;
    engine::Rigidbody* body;
    AeroplaneController* plane;
    TestPilot* pilot;
};

TEST_F(AeroplaneControllerTest, InputsAreClampedThenAutoLevelled) {
    aircraft->transform().SetRotation(engine::Euler(0, 0, -20));  // banked right by 20 degrees
    pilot->roll = 3;
    pilot->pitch = 0;
    pilot->throttle = -7;
    Fly();
    // The inputs 3 and -7 lie outside the range and must come back as 1 and -1.
    EXPECT_FLOAT_EQ(plane->RollInput(), 1.0f);
    EXPECT_NEAR(plane->RollAngle(), 20 * engine::Mathf::Deg2Rad, 1e-3);
    // No pitch input: back towards the horizon plus a nose-up share of the bank, unclamped.
    float bank = std::sin(plane->RollAngle());
    // With the pitch angle near zero, 20 degrees of bank has a sine of 0.342, so the expected
    // input is about -0.058.
    EXPECT_NEAR(plane->PitchInput(), -plane->PitchAngle() * 0.2f - bank * bank * 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(plane->ThrottleInput(), -1.0f);
    pilot->roll = 0;
    Fly();
    // A roll angle of about 0.35 radians gives an input near -0.07, against the bank.
    EXPECT_NEAR(plane->RollInput(), -plane->RollAngle() * 0.2f, 1e-5);
}

TEST_F(AeroplaneControllerTest, AnyNonZeroInputSwitchesThatAxisLevellingOff) {
    aircraft->transform().SetRotation(engine::Euler(10, 0, -20));
    // Levelling at this bank would give a roll input near -0.07, so getting the tiny value back
    // unchanged shows that the test is for exactly zero, with no dead zone.
    pilot->roll = 1e-6f;
    pilot->pitch = -1e-6f;
    Fly();
    EXPECT_FLOAT_EQ(plane->RollInput(), 1e-6f);
    EXPECT_FLOAT_EQ(plane->PitchInput(), -1e-6f);
}

// The throttle moves by 0.3 a second, which is 0.006 a step. 83 steps give 0.498, and 90 more
// would give 1.038 and are held at 1. On the way down 200 steps would take off 1.2, so it stops at
// 0.
TEST_F(AeroplaneControllerTest, ThrottleRampsOverAboutThreeAndAThirdSecondsAndStaysInRange) {
    pilot->throttle = 1;
    Fly(83);  // 1.66 s
    EXPECT_NEAR(plane->Throttle(), 0.5f, 0.01f);
    Fly(90);
    EXPECT_FLOAT_EQ(plane->Throttle(), 1.0f);
    EXPECT_FLOAT_EQ(plane->EnginePower(), 40.0f);
    pilot->throttle = -1;
    Fly(200);
    EXPECT_FLOAT_EQ(plane->Throttle(), 0.0f);
}

// The 250 steps would add 1.5, so the throttle starts from its limit of 1. Immobilized, it loses
// 0.15 in one second although the pilot still asks for full power. After Reset the same input is
// obeyed again and adds up to 0.3 in a second, enough to regain the loss.
TEST_F(AeroplaneControllerTest, ImmobilizedWindsTheThrottleDownWhateverThePlayerDoes) {
    pilot->throttle = 1;
    Fly(250);
    plane->Immobilize();
    Fly(50);  // 1 s at -0.5 x 0.3 per second
    EXPECT_NEAR(plane->Throttle(), 0.85f, 0.01f);
    plane->Reset();
    Fly(50);
    EXPECT_FLOAT_EQ(plane->Throttle(), 1.0f);
}

TEST_F(AeroplaneControllerTest, AirBrakesTripleTheDragIncludingTheSpeedPart) {
    body->SetVelocity({0, 0, 8});
    pilot->brakes = false;
    Fly();
    float normal = body->drag();
    // At a speed of 8 this is about 0.1 + 0.008 = 0.108, and about 0.324 with the brakes on. The
    // tolerance covers the speed the body loses in the step itself, since the velocity is read
    // after it.
    EXPECT_NEAR(normal, 0.1f + glm::length(body->velocity()) * 0.001f, 0.002f);
    // The first step slowed the body, so its speed is put back to compare both drags at the same
    // speed.
    body->SetVelocity({0, 0, 8});
    pilot->brakes = true;
    Fly();
    EXPECT_NEAR(body->drag(), 3 * normal, 0.003f);
    EXPECT_TRUE(plane->AirBrakes());
}

TEST_F(AeroplaneControllerTest, AngularDragScalesWithForwardSpeed) {
    body->SetVelocity({0, 0, 6});
    Fly();
    // At a forward speed of 6 this is about 0.3. The product has no constant part, which is why
    // flying backwards leaves no angular drag at all.
    EXPECT_NEAR(body->angularDrag(), 0.05f * plane->ForwardSpeed(), 1e-4);
    body->SetVelocity({0, 0, -6});  // backwards: no forward speed
    Fly();
    EXPECT_FLOAT_EQ(plane->ForwardSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.0f);
}

struct TurnCase {
    float speed;
    bool turns;
};

// The speed cap is 10 here, so the threshold is 1 and the two cases lie just on either side of it.
TEST_F(AeroplaneControllerTest, NoseTurnsTowardsTravelOnlyAboveATenthOfTheSpeedCap) {
    SetField(*plane, "m_AerodynamicEffect", 5);  // a turn large enough to see in one step
    for (TurnCase c : {TurnCase{0.9f, false}, TurnCase{1.1f, true}}) {
        // Rotation and spin are put back for each case, or a turn made in one would be measured in
        // the next.
        aircraft->transform().SetRotation(engine::kIdentityRotation);
        body->SetAngularVelocity({0, 0, 0});
        // The vector divided by the root of two has length 1, so the case's figure is the actual
        // speed.
        body->SetVelocity(Vector3{1, 0, 1} / std::sqrt(2.0f) * c.speed);  // 45 degrees off the nose
        Fly();
        float noseTowardsTravel = aircraft->transform().forward().x;
        if (c.turns)
            EXPECT_GT(noseTowardsTravel, 0.01f) << c.speed;
        else
            EXPECT_NEAR(noseTowardsTravel, 0.0f, 1e-6) << c.speed;
    }
}

TEST_F(AeroplaneControllerTest, VelocityBendsTowardsTheNoseAtAnySpeed) {
    // A speed of about 0.14, far below the 1 at which the nose begins to turn.
    body->SetVelocity({0.1f, 0, 0.1f});
    Fly();
    Vector3 v = body->velocity();
    EXPECT_LT(v.x, 0.1f * 0.999f);
}

// The factor starts at 0 and rises above 0.9 when the body flies along its nose. That makes the
// later comparison meaningful: a factor recomputed or cleared at rest would differ from the one
// kept.
TEST_F(AeroplaneControllerTest, AtRestTheAeroFactorKeepsItsValueAndOnlyThrustActs) {
    Fly();
    EXPECT_FLOAT_EQ(Field("m_AeroFactor"), 0.0f);
    body->SetVelocity({0, 0, 5});
    Fly();
    float factor = Field("m_AeroFactor");
    EXPECT_GT(factor, 0.9f);
    body->SetVelocity({0, 0, 0});
    // Any spin found after the step must then come from the step, where full pitch input is asking
    // for torque.
    body->SetAngularVelocity({0, 0, 0});
    pilot->throttle = 1;
    pilot->pitch = 1;
    Fly();
    EXPECT_FLOAT_EQ(Field("m_AeroFactor"), factor);
    EXPECT_FLOAT_EQ(glm::length(body->angularVelocity()), 0.0f);  // no torque at zero speed
    EXPECT_GT(body->velocity().z, 0.0f);                          // thrust
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-6);                  // no lift
}

TEST_F(AeroplaneControllerTest, LiftVanishesAtZeroLiftSpeedAndPeaksAtTwoThirdsOfIt) {
    // The usual cap of 10 would cut the speeds tried here, 150 to 350, before they could show any
    // lift.
    SetField(*plane, "m_MaxSpeed", 1000);
    // Each call puts back rotation, spin and velocity, so the order of calls does not matter. The
    // body starts with no vertical speed and has no gravity, so the upward speed after one step
    // measures the lift.
    auto liftAt = [&](float speed) {
        aircraft->transform().SetRotation(engine::kIdentityRotation);
        body->SetAngularVelocity({0, 0, 0});
        body->SetVelocity({0, 0, speed});
        Fly();
        return body->velocity().y;
    };
    EXPECT_NEAR(liftAt(300), 0.0f, 1e-4);
    EXPECT_NEAR(liftAt(350), 0.0f, 1e-4);
    // Speed squared times the share left before 300 is largest at 200: about 13333, against 11250
    // at 150 and 10417 at 250.
    float peak = liftAt(200);
    EXPECT_GT(peak, liftAt(150));
    EXPECT_GT(peak, liftAt(250));
}

struct CapCase {
    float speed;
    float expected;
};

// Calls Move directly, between entering and leaving a fixed step on the clock, instead of using
// Fly. The physics world does not advance, so drag cannot change the speed and the result can be
// compared exactly with the cap.
TEST_F(AeroplaneControllerTest, SpeedIsCutToTheCapAndExactlyTheCapIsLeftAlone) {
    for (CapCase c : {CapCase{15, 10}, CapCase{10, 10}, CapCase{4, 4}}) {
        SetField(*plane, "m_AerodynamicEffect", 0);
        // Turns the nose to +X, along the velocity set below.
        aircraft->transform().SetRotation(engine::Euler(0, 90, 0));
        body->SetVelocity({c.speed, 0, 0});
        pilot->flying = true;
        engine().clock().EnterFixedStep();
        plane->Move(0, 0, 0, 0, false);
        engine().clock().LeaveFixedStep();
        pilot->flying = false;
        EXPECT_FLOAT_EQ(glm::length(body->velocity()), c.expected) << c.speed;
    }
}

// With the nose vertical its horizontal projection has no length, so there is no heading to
// measure bank and pitch against. The first pose gives both angles values other than zero, so
// keeping them can be told apart from clearing them.
TEST_F(AeroplaneControllerTest, AnglesAreKeptWhenTheNosePointsStraightUp) {
    aircraft->transform().SetRotation(engine::Euler(-30, 0, -15));
    Fly();
    float roll = plane->RollAngle(), pitch = plane->PitchAngle();
    aircraft->transform().SetRotation(engine::Euler(-90, 0, 0));
    body->SetAngularVelocity({0, 0, 0});
    Fly();
    EXPECT_FLOAT_EQ(plane->RollAngle(), roll);
    EXPECT_FLOAT_EQ(plane->PitchAngle(), pitch);
}

// Roll counts a right bank as positive although the Euler z angle for it is negative, while pitch
// has the sign of the Euler x angle.
TEST_F(AeroplaneControllerTest, SignsOfTheAngles) {
    aircraft->transform().SetRotation(engine::Euler(15, 0, -25));  // nose down, right bank
    Fly();
    EXPECT_GT(plane->PitchAngle(), 0.0f);
    EXPECT_GT(plane->RollAngle(), 0.0f);
}

TEST_F(AeroplaneControllerTest, AltitudeIsTheHeightAboveGroundOrTheWorldHeight) {
    Fly();
    EXPECT_NEAR(plane->Altitude(), 100.0f, 1e-3);  // nothing below
    engine::GameObject* ground = Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {500, 1, 500};
    ground->transform().SetPosition({0, 19.5f, 0});  // top at 20 m
    // A step without the pilot lets the physics world take in the moved ground before Move
    // measures the height, 100 - 20 = 80.
    Step(1, 0.02);
    Fly();
    EXPECT_NEAR(plane->Altitude(), 80.0f, 0.05f);
}

TEST_F(AeroplaneControllerTest, TheEndOfLevelPauseFreezesTheBody) {
    body->SetVelocity({0, 0, 5});
    MainManager::Instance()->bPaused = true;
    // The pause takes effect during a step, so the position is noted after it. Unfrozen, a body at
    // speed 5 would travel about 1 m in the ten steps that follow.
    Step(1);
    Vector3 before = aircraft->transform().position();
    Fly(10);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(aircraft->transform().position(), before);
    MainManager::Instance()->bPaused = false;
    Step(1);
    EXPECT_FALSE(body->isKinematic());
}

// The wheel sits two levels below the root, which shows that the search goes deeper than direct
// children. The hierarchy must be complete, and the spare already inactive, before the step in
// which the controller starts.
TEST_F(AeroplaneControllerTest, StartSetsTheMotorTorqueOfWheelsUnderItsChildren) {
    engine::GameObject* craft = Create("Craft");
    craft->AddComponent<engine::Rigidbody>();
    auto* ownWheel = craft->AddComponent<engine::WheelCollider>();
    engine::GameObject* gear = Create("Gear");
    gear->SetParent(craft, false);
    engine::GameObject* strut = Create("Strut");
    strut->SetParent(gear, false);
    auto* wheel = strut->AddComponent<engine::WheelCollider>();
    engine::GameObject* spare = Create("Spare");
    spare->SetParent(craft, false);
    auto* inactiveWheel = spare->AddComponent<engine::WheelCollider>();
    spare->SetActive(false);
    craft->AddComponent<AeroplaneController>();
    Step(1);
    EXPECT_FLOAT_EQ(wheel->motorTorque, 0.18f);
    EXPECT_FLOAT_EQ(ownWheel->motorTorque, 0.0f);       // the root's own wheels are left alone
    EXPECT_FLOAT_EQ(inactiveWheel->motorTorque, 0.0f);  // only active ones
}

TEST_F(AeroplaneControllerTest, WithoutARigidBodyItReportsAndDisablesItself) {
    engine::GameObject* broken = Create("Broken");
    auto* controller = broken->AddComponent<AeroplaneController>();
    Step(1);
    EXPECT_TRUE(log.Contains("AeroplaneController: Rigidbody not found."));
    EXPECT_FALSE(controller->enabled());
}

}  // namespace
