// The rotors' spin, faster while the drone is told to move, and the small body pusher.

#include "tests/support/GameTest.h"

#include "game/drone/ElisaScript.h"
#include "game/drone/PlayerController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gmock/gmock.h>

using engine::KeyCode;

namespace {

// The drone is given the rotor script alone, so a change of speed in these tests comes straight
// from the keys, with no movement script between.
class RotorTest : public testing_support::GameTest {
protected:
    RotorTest() {
        engine::GameObject* drone = Create("Drone");
        rotors = drone->AddComponent<ElisaScript>();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* blade = Create("Blade " + std::to_string(i));
            blade->SetParent(drone, false);
            // Each blade goes into the script's list and the test's own, so a test may empty the
            // first and still read the blades.
            rotors->elisa.push_back(blade);
            blades.push_back(blade);
        }
        Step(1);
    }
    // The blade's spin about its own vertical, 0..360.
    float Spin(int blade) const { return blades[blade]->transform().localEulerAngles().y; }
    engine::InputSystem& input() { return *engine::InputSystem::Current(); }

    ElisaScript* rotors = nullptr;
    std::vector<engine::GameObject*> blades;
};

struct RateCase {
    KeyCode key;
    float degreesASecond;
};

class RotorRateTest : public RotorTest, public testing::WithParamInterface<RateCase> {};

// Forward, back, sideways, up and down spin them up; turning on the spot does not.
TEST_P(RotorRateTest, SpinsFasterWhileTheDroneIsToldToMove) {
    input().KeyDown(GetParam().key);
    Step(1);
    float before = Spin(0);
    Step(1, 0.05);
    // A frame of 0.05 s turns a blade by 50 or 100 degrees, less than a full turn, so the
    // difference is unambiguous. Adding 360 before fmod handles the wrap: from 350 to 40 is -310,
    // which becomes 50.
    EXPECT_NEAR(std::fmod(Spin(0) - before + 360, 360.0f), GetParam().degreesASecond * 0.05f,
                0.05f);
}

INSTANTIATE_TEST_SUITE_P(Keys, RotorRateTest,
                         testing::Values(RateCase{KeyCode::None, 1000}, RateCase{KeyCode::J, 1000},
                                         RateCase{KeyCode::L, 1000}, RateCase{KeyCode::D, 2000},
                                         RateCase{KeyCode::A, 2000}, RateCase{KeyCode::W, 2000},
                                         RateCase{KeyCode::S, 2000}, RateCase{KeyCode::I, 2000},
                                         RateCase{KeyCode::K, 2000}));

TEST_F(RotorTest, EverySecondBladeLeadsByAQuarterTurnAndTheAngleTiltsThemAll) {
    Step(3, 0.05);
    EXPECT_NEAR(std::fmod(Spin(1) - Spin(0) + 360, 360.0f), 90, 0.01f);
    EXPECT_NEAR(std::fmod(Spin(3) - Spin(2) + 360, 360.0f), 90, 0.01f);
    EXPECT_NEAR(Spin(2), Spin(0), 0.01f);
    // Both fields are changed on the running script; a single frame must drop the quarter turn and
    // apply the tilt.
    rotors->spinDifference = false;
    rotors->elisaAngle = 30;
    Step(1, 0.05);
    EXPECT_NEAR(Spin(1), Spin(0), 0.01f);
    EXPECT_NEAR(blades[0]->transform().localEulerAngles().x, 30, 0.01f);
}

TEST_F(RotorTest, WithoutBladesOrWithOneGoneTheOthersSpin) {
    // The script's list is not told of this, so it must pass over the destroyed blade to reach
    // blade 2. Spin(1) may not be called from here on, because the test keeps a plain pointer to
    // that blade.
    engine().world().Destroy(blades[1]);
    Step(2, 0.05);
    EXPECT_GT(Spin(2), 1.0f);
    rotors->elisa.clear();
    Step(2, 0.05);
    EXPECT_TRUE(log.Errors().empty());
}

class PusherTest : public testing_support::GameTest {
protected:
    // The platform flag is static and outlives the test, so it is put back here, even when a check
    // fails.
    ~PusherTest() override { engine::Application::SetMobilePlatform(false); }
    // Kept apart from the constructor so that a test can choose the platform first.
    void Build() {
        engine::GameObject* ball = Create("Ball");
        ball->AddComponent<engine::SphereCollider>();
        body = ball->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        ball->AddComponent<PlayerController>();
        Step(1);
    }
    engine::Rigidbody* body = nullptr;
};

TEST_F(PusherTest, ForwardPushesAlongTheWorldsZUpToTheCap) {
    Build();
    engine::InputSystem::Current()->KeyDown(KeyCode::W);
    StepSeconds(0.1);
    EXPECT_GT(body->velocity().z, 1.0f);
    StepSeconds(1);
    EXPECT_NEAR(glm::length(body->velocity()), 4.0f, 1e-3f);
}

TEST_F(PusherTest, OnAPhoneNoKeyPushesButTheCapStillHolds) {
    engine::Application::SetMobilePlatform(true);
    Build();
    engine::InputSystem::Current()->KeyDown(KeyCode::W);
    StepSeconds(0.5);
    EXPECT_EQ(body->velocity(), engine::Vector3(0, 0, 0));
    // Straight up, away from the pushing axis: the cap limits the whole speed, and one step cuts 9
    // to 4 at once.
    body->SetVelocity({0, 9, 0});
    Step(1);
    EXPECT_NEAR(glm::length(body->velocity()), 4.0f, 1e-3f);
}

}  // namespace
