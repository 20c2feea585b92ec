// The aircraft's dressing: the propeller spinning with the throttle, and the world's colours
// fading in after take-off.

#include "tests/support/GameTest.h"

#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/SaturationController.h"
#include "game/aircraft/SimplePropellerAnimator.h"
#include "game/level/TakeOffPublisher.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ColorCorrection.h"

using namespace Skylark;
using engine::GameObject;

namespace {

// No component here calls Move, so the throttle stays at whatever a test writes into the field.
// The propeller is assigned before the first step, so the animator has it when it starts.
class PropellerTest : public testing_support::GameTest {
protected:
    PropellerTest() {
        aircraft = Create("Aircraft");
        aircraft->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        aircraft->AddComponent<engine::BoxCollider>();
        plane = aircraft->AddComponent<AeroplaneController>();
        propeller = Create("Propeller");
        propeller->SetParent(aircraft, false);
        animator = aircraft->AddComponent<SimplePropellerAnimator>();
        animator->propellerModel = propeller;
        Step(1);
    }
    GameObject* aircraft;
    GameObject* propeller;
    AeroplaneController* plane;
    SimplePropellerAnimator* animator;
};

TEST_F(PropellerTest, StandsStillAtZeroThrottle) {
    Step(10);
    EXPECT_EQ(propeller->transform().localRotation(), engine::kIdentityRotation);
}

TEST_F(PropellerTest, SpinsAboutItsLocalYOrXWithTheThrottle) {
    SetField(*plane, "Throttle", 0.001f);  // 2000 x 0.001 x 60 = 120 degrees a second
    // A quarter of a second at 120 degrees a second is 30 degrees. The throttle is kept tiny
    // because at full throttle the same frame would turn 30000 degrees, and the angle read back
    // would have wrapped many times.
    Step(1, 0.25);
    engine::Vector3 turned = propeller->transform().localEulerAngles();
    EXPECT_NEAR(turned.y, 30.0f, 0.05f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-3);
    animator->rotateAroundX = true;
    // Clears the 30 degrees about Y, so that the turn about X is measured from rest.
    propeller->transform().SetLocalRotation(engine::kIdentityRotation);
    Step(1, 0.25);
    EXPECT_NEAR(propeller->transform().localEulerAngles().x, 30.0f, 0.05f);
}

TEST_F(PropellerTest, WithoutItsPartsItDoesNothing) {
    animator->propellerModel = nullptr;
    // At full throttle any use of the propeller would show as a turn.
    SetField(*plane, "Throttle", 1.0f);
    Step(5);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(propeller->transform().localRotation(), engine::kIdentityRotation);
}

class SaturationTest : public testing_support::GameTest {
protected:
    // The effect is created before the controller's first step because the controller decides at
    // its start whether to listen for the take-off. Without an effect the pointer stays null and
    // tests must not read it.
    void Build(bool withEffect, float startSaturation = 0.3f) {
        if (withEffect) {
            effect = Create("Main Camera")->AddComponent<engine::ColorCorrection>();
            effect->saturation = startSaturation;
        }
        Create("Aircraft")->AddComponent<TakeOffPublisher>();  // take-off at 1 s
        controller = Create("Effects")->AddComponent<SaturationController>();
        Step(1);
    }
    engine::ColorCorrection* effect = nullptr;
    SaturationController* controller = nullptr;
};

// Take-off at 1 s plus the half-second wait puts the start of the fade at 1.5 s. The colour is
// still short of full 0.75 s into the fade and exactly 1 at 0.85 s, so the jump to full falls
// between them.
TEST_F(SaturationTest, FadesInHalfASecondAfterTakeOffAndSnapsToFull) {
    Build(true);
    StepUntilGameTime(1.45);
    EXPECT_FLOAT_EQ(effect->saturation, 0.3f);
    StepUntilGameTime(1.52);
    EXPECT_LT(effect->saturation, 0.05f);  // the fade starts from grey
    StepUntilGameTime(1.5 + 0.75);
    EXPECT_LT(effect->saturation, 0.99f);
    StepUntilGameTime(1.5 + 0.85);
    EXPECT_FLOAT_EQ(effect->saturation, 1.0f);
}

TEST_F(SaturationTest, AnEffectAlreadyInFullColourIsSetToOneHalfASecondAfterTakeOff) {
    Build(true, 0.995f);
    StepUntilGameTime(1.45);
    EXPECT_FLOAT_EQ(effect->saturation, 0.995f);
    StepUntilGameTime(1.52);
    // A fade from grey would still be below 0.05 at this moment, so a value of 1 shows that none
    // was started.
    EXPECT_EQ(effect->saturation, 1.0f);
}

TEST_F(SaturationTest, SwitchedOffBeforeTakeOffItLeavesTheColourAlone) {
    Build(true);
    controller->SetEnabled(false);
    // Disabling takes the controller off the event, so the take-off at 1 s finds no listener.
    // Stepping to 3 s goes past the time a fade would have ended.
    EXPECT_EQ(TakeOffPublisher::OnTakeOffEvent.Count(), 0u);
    StepUntilGameTime(3);
    EXPECT_FLOAT_EQ(effect->saturation, 0.3f);
}

TEST_F(SaturationTest, APauseHoldsTheFade) {
    Build(true);
    // 0.3 s into the fade, when the colour would otherwise be changing every frame.
    StepUntilGameTime(1.8);
    float held = effect->saturation;
    engine::Time::SetTimeScale(0);
    // Steps by seconds, because game time stands still at a scale of 0 and would not reach a later
    // target.
    StepSeconds(3);
    EXPECT_FLOAT_EQ(effect->saturation, held);
}

TEST_F(SaturationTest, WithoutAColourEffectItNeverListens) {
    Build(false);
    EXPECT_EQ(TakeOffPublisher::OnTakeOffEvent.Count(), 0u);
    // Runs past the take-off, where a controller that listened would have no effect to work on.
    StepSeconds(3);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
