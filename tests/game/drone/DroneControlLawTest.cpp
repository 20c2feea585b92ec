// The drone's control law, step by step: the up force each flag combination chooses, the soft
// speed caps, the braking, the heading's smoothing and the scene's offset, the model's lean, the
// hum's pitch, and the hub's failure latch.

#include "tests/game/drone/DroneFixture.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace drone_testing;
using engine::Vector3;

namespace {

// Each row gives the flags in Command()'s letters and what one step from a climb of 2 m/s must
// leave behind.
struct UpForceCase {
    const char* flags;
    float upForce;
    bool idle;
    bool damped;  // the vertical speed is pulled toward 0 by a tenth in the step
};

class UpForceTest : public DroneTest, public testing::WithParamInterface<UpForceCase> {};

TEST_P(UpForceTest, EachCombinationChoosesItsUpForce) {
    LoadDrone();
    const UpForceCase& c = GetParam();
    // The climb of 2 m/s is there so that damping can show: at rest, a tenth of the vertical speed
    // would be nothing.
    body->SetVelocity({0, 2, 0});
    Command(c.flags);
    Step(1, kStep);
    EXPECT_FLOAT_EQ(script->upForce, c.upForce);
    EXPECT_EQ(script->idle, c.idle);
    // Damped: 2 -> 1.8 before the hover force (within a hair of the weight) acts.
    float vy = body->velocity().y;
    // Undamped steps end well clear of 1.8. The weight is 98, so an up force of 98 leaves 2, 450
    // gives 2 + 352 / 10 * 0.02 = 2.704, and -200 gives 2 - 298 / 10 * 0.02 = 1.404.
    if (c.damped)
        EXPECT_NEAR(vy, 1.8f, 0.002f);
    else
        EXPECT_GT(std::fabs(vy - 1.8f), 0.05f) << vy;
}

INSTANTIATE_TEST_SUITE_P(
    Flags, UpForceTest,
    testing::Values(UpForceCase{"", 98.0f, true, false}, UpForceCase{"J", 98.0f, true, false},
                    UpForceCase{"JL", 98.0f, true, false}, UpForceCase{"I", 450, false, false},
                    UpForceCase{"IWAJ", 450, false, false}, UpForceCase{"IK", 450, false, false},
                    UpForceCase{"K", -200, false, false}, UpForceCase{"KS", -200, false, false},
                    UpForceCase{"W", 98.001f, false, true}, UpForceCase{"WS", 98.001f, false, true},
                    UpForceCase{"SL", 98.005f, false, true}, UpForceCase{"A", 98.002f, false, true},
                    UpForceCase{"DJ", 98.002f, false, true},
                    UpForceCase{"WD", 98.002f, false, true},
                    UpForceCase{"WSA", 98.001f, false, true},
                    UpForceCase{"WAJ", 98.003f, false, true},
                    UpForceCase{"WSDL", 98.003f, false, true}),
    [](const testing::TestParamInfo<UpForceCase>& info) {
        // GoogleTest needs a non-empty, unique name for each row. The flag letters serve as they
        // are, so the table must not repeat a combination, and just the empty one needs a word.
        std::string name = info.param.flags;
        return name.empty() ? std::string("None") : name;
    });

// Holding forward: the amplitude closes a fifth of its distance to 1 each step, the force is
// 500 times it, and the speed cap's pull (the excess shrinks by a tenth a step) balances the
// push at 10 + 50 / 5 = 20 m/s for a body without drag.
TEST_F(DroneTest, HoldingForwardApproachesTheSpeedCapSoftly) {
    LoadDrone();
    float previousSpeed = 0;
    float amplitude = 0;
    for (int step = 1; step <= 8; ++step) {
        // The flags are set again before every step because, with no key held, the frame's input
        // clears them.
        Command("W");
        Step(1, kStep);
        float speed = body->velocity().z;
        // The push uses the amplitude left by the step before, so the local copy is updated after
        // this check: step 1 gains nothing, step 2 gains 0.2 * 500 / 10 * 0.02 = 0.2 m/s. Eight
        // steps reach about 3.8 m/s, still below 10, where the cap's pull would upset the sum.
        EXPECT_NEAR(speed - previousSpeed, amplitude * 500 / 10 * kStep, 2e-3f) << step;
        amplitude = 1 - std::pow(0.8f, static_cast<float>(step));
        EXPECT_NEAR(Private<float>("Vertical_W"), amplitude, 1e-4f) << step;
        previousSpeed = speed;
    }
    // The peak is tracked over the whole run, since the final speed alone would hide an overshoot
    // that had settled.
    float highest = 0;
    for (int step = 0; step < 400; ++step) {
        Command("W");
        Step(1, kStep);
        highest = std::max(highest, glm::length(body->velocity()));
    }
    EXPECT_NEAR(glm::length(body->velocity()), 20.0f, 0.1f);
    EXPECT_LT(highest, 20.1f) << "approached from below, never overshot";
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-3f) << "straight along the heading";
}

TEST_F(DroneTest, LettingGoBrakesToRestWithoutTurningBack) {
    LoadDrone();
    for (int step = 0; step < 150; ++step) {
        Command("W");
        Step(1, kStep);
    }
    Vector3 moving = body->velocity();
    ASSERT_GT(moving.z, 15.0f);
    for (int step = 0; step < 250; ++step) {
        Step(1, kStep);
        // The velocity at release gives the direction: the dot product turns negative as soon as
        // the drone moves the other way.
        ASSERT_GE(glm::dot(body->velocity(), moving), 0.0f) << "never backwards, step " << step;
    }
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    EXPECT_TRUE(script->idle);
    EXPECT_FLOAT_EQ(script->upForce, DroneMovementScript::HOVER_FORCE);
}

// Sideways alone: 300 at full amplitude against the cap of 5, balancing at 5 + 30 / 5.
TEST_F(DroneTest, SlidingSidewaysIsHeldNearItsOwnCap) {
    LoadDrone();
    for (int step = 0; step < 400; ++step) {
        Command("A");
        Step(1, kStep);
    }
    EXPECT_NEAR(body->velocity().x, -11.0f, 0.1f) << "to the left";
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-3f);
    // This run begins with the slide still at 11 m/s. Both pushes together are about 583, or 1.17
    // m/s a step, so under the cap of 5 the speed would settle near 5 + 11.7 = 16.7; passing 20
    // shows that the higher cap rules.
    for (int step = 0; step < 400; ++step) {
        Command("WA");
        Step(1, kStep);
    }
    EXPECT_GT(glm::length(body->velocity()), 20.0f) << "forward lifts the sideways cap";
}

TEST_F(DroneTest, TheModelLeansTowardWhereItGoesAndTheBodyStaysLevel) {
    LoadDrone();
    for (int step = 0; step < 100; ++step) {
        Command("WD");
        Step(1, kStep);
    }
    // Roll leaves the forward axis alone, so its downward part gives the pitch by itself: at 20
    // degrees it is about 0.34.
    Vector3 nose = model->transform().forward(), up = model->transform().up();
    EXPECT_NEAR(std::asin(-nose.y) * engine::Mathf::Rad2Deg, 20.0f, 0.1f) << "nose down 20";
    EXPECT_GT(up.x, 0.3f) << "rolled into the slide to the right";
    EXPECT_NEAR(drone->transform().up().y, 1.0f, 1e-5f) << "the body only turns about the vertical";
    for (int step = 0; step < 150; ++step)
        Step(1, kStep);
    EXPECT_NEAR(model->transform().up().y, 1.0f, 1e-4f) << "level again";
}

TEST_F(DroneTest, TurningSmoothsTheHeadingAndCountsAsHovering) {
    LoadDrone();
    for (int step = 0; step < 20; ++step) {
        Command("L");
        Step(1, kStep);
        EXPECT_TRUE(script->idle);
    }
    EXPECT_FLOAT_EQ(WantedHeading(), 50.0f) << "2.5 degrees a step";
    EXPECT_GT(Heading(), 10.0f);
    EXPECT_LT(Heading(), 48.0f) << "the applied heading lags";
    // No command is given any more: the wanted heading stays at 50 and the two seconds let the
    // applied one catch up.
    Step(100, kStep);
    EXPECT_NEAR(Heading(), 50.0f, 0.01f);
    EXPECT_NEAR(drone->transform().eulerAngles().y, 50.0f, 0.01f);
    Vector3 forward = drone->transform().forward();
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg, 50.0f, 0.01f)
        << "a positive heading turns forward toward +x";
}

struct OffsetCase {
    const char* scene;
    float offset;
};

class SceneOffsetTest : public DroneTest, public testing::WithParamInterface<OffsetCase> {};

// The offset is a constant on the applied heading: it does not pile up however the drone turns.
TEST_P(SceneOffsetTest, TheAppliedHeadingIsTheCommandPlusTheScenesOffset) {
    LoadDrone(GetParam().scene);
    Step(10, kStep);
    EXPECT_NEAR(Heading(), GetParam().offset, 1e-3f);
    // 150 steps of -2.5 degrees make -375, past a full turn, so that both wrapping (it would read
    // -15) and an offset added at each step would show.
    for (int step = 0; step < 150; ++step) {
        Command("J");
        Step(1, kStep);
    }
    Step(100, kStep);
    EXPECT_NEAR(Heading() - WantedHeading(), GetParam().offset, 0.01f);
    EXPECT_FLOAT_EQ(WantedHeading(), -375.0f) << "never wrapped";
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneOffsetTest,
                         testing::Values(OffsetCase{"Office", 90}, OffsetCase{"Supermarket", 180},
                                         OffsetCase{"Warehouse", 0}, OffsetCase{"_Drone_VR", 0}),
                         [](const testing::TestParamInfo<OffsetCase>& info) {
                             return std::string(info.param.scene[0] == '_' ? "DroneVR"
                                                                           : info.param.scene);
                         });

TEST_F(DroneTest, TheHumRisesWithTheSpeed) {
    LoadDrone();
    auto* sound = engine::GameObject::Find("drone_sound")->GetComponent<engine::AudioSource>();
    Step(5, kStep);
    EXPECT_FLOAT_EQ(sound->pitch(), 1.0f);
    for (int step = 0; step < 400; ++step) {
        Command("W");
        Step(1, kStep);
    }
    // Measured in the step, before that step's push of 1 m/s.
    EXPECT_NEAR(sound->pitch(), 1 + (glm::length(body->velocity()) - 1) / 100, 1e-3f);
    // At a steady 20 m/s the cap takes a tenth of the excess of 10, leaving 19 before the push
    // restores it; 1 + 19 / 100 is 1.19.
    EXPECT_NEAR(sound->pitch(), 1.19f, 0.002f);
}

TEST_F(DroneTest, WhileTheHubSaysFailedNoForceOrTurnActsAndItFalls) {
    LoadDrone();
    // The flags are set before the hub fails, so that there is a forward push and a turn of 2.5
    // degrees a step to suppress.
    Command("WL");
    hub().bFailed = true;
    Step(25, kStep);
    EXPECT_NEAR(body->velocity().y, -9.8f * 0.5f, 0.05f) << "gravity alone for half a second";
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(WantedHeading(), 0.0f);
    EXPECT_TRUE(Private<bool>("W")) << "the frame's input is frozen too: the command stays";
}

TEST_F(DroneTest, WithoutItsSoundChildItSaysSoAndStillFlies) {
    // Written out here because LoadDrone gives the drone a sound child. Losing the sound is just
    // logged, while losing the body, as Stray does, is an error.
    std::string json = R"({"settings": {"gravity": [0, -9.8, 0]}, "objects": [
        {"name": "Drone", "components": [{"type": "Rigidbody", "mass": 10},
          {"type": "SphereCollider", "radius": 0.3}, {"type": "DroneMovementScript"}]},
        {"name": "Stray", "components": [{"type": "DroneMovementScript"}]}]})";
    engine().scenes().LoadFileNow(WriteFile("Room.json", json));
    Step(1, kStep);
    EXPECT_TRUE(log.Contains("\"Drone\" has no child named \"drone_sound\""));
    EXPECT_THAT(log.Errors(),
                testing::ElementsAre(testing::HasSubstr("\"Stray\" has no Rigidbody to fly")));
    auto* flying = engine::GameObject::Find("Drone")->GetComponent<DroneMovementScript>();
    SetField(*flying, "I", true);
    Step(1, kStep);
    // One step of lift gives (450 - 98) / 10 * 0.02, about 0.7 m/s, so the missing sound must not
    // have weakened it.
    EXPECT_GT(engine::GameObject::Find("Drone")->GetComponent<engine::Rigidbody>()->velocity().y,
              0.5f);
    EXPECT_FALSE(engine::GameObject::Find("Stray")->GetComponent<DroneMovementScript>()->enabled());
}

}  // namespace
