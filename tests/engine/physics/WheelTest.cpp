// Wheels: the suspension holds a body up, the motor drives it, the brake stops it.

#include "tests/engine/physics/PhysicsTest.h"

using namespace physics_testing;

namespace {

// A 10 kg cart (2 × 0.5 × 4 m) on four wheels of 0.3 m, 0.3 m of travel each.
class WheelTest : public PhysicsTest {
protected:
    WheelTest() {
        StaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200});
        cart = Create("Cart");
        cart->transform().SetPosition({0, 1, 0});
        cart->AddComponent<BoxCollider>()->size = {2, 0.5f, 4};
        for (Vector3 corner : {Vector3{-1, 0, -1.5f}, Vector3{1, 0, -1.5f}, Vector3{-1, 0, 1.5f},
                               Vector3{1, 0, 1.5f}}) {
            GameObject* holder = Create("Wheel");
            holder->SetParent(cart, false);
            holder->transform().SetLocalPosition(corner);
            auto* wheel = holder->AddComponent<WheelCollider>();
            wheel->radius = 0.3f;
            wheel->suspensionDistance = 0.3f;
            wheel->spring = 2000;
            wheel->damper = 300;
            wheels.push_back(wheel);
        }
        body = cart->AddComponent<Rigidbody>();
        body->SetMass(10);
    }
    GameObject* cart;
    Rigidbody* body;
    std::vector<WheelCollider*> wheels;
};

TEST_F(WheelTest, TheSuspensionHoldsTheBodyAtItsRestHeight) {
    Steps(200);
    // Each spring carries a quarter of the weight: compressed past its rest point (half the
    // travel) by 24.5 N / 2000 N/m.
    float compression = 0.15f + 10 * 9.81f / 4 / 2000;
    float anchorHeight = 0.3f + 0.3f - compression;
    EXPECT_NEAR(cart->transform().position().y, anchorHeight, 0.005f);
    EXPECT_LT(glm::length(body->velocity()), 0.01f);
    for (WheelCollider* wheel : wheels) {
        ASSERT_TRUE(wheel->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
        EXPECT_NEAR(hit.force, 10 * 9.81f / 4, 0.5f);
        EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    }
}

TEST_F(WheelTest, TheMotorDrivesForwardAndTheBrakeStops) {
    Steps(100);
    for (WheelCollider* wheel : wheels)
        wheel->motorTorque = 3;  // 10 N a wheel
    Steps(50);
    // 40 N on 10 kg for 1 s.
    EXPECT_NEAR(body->velocity().z, 4, 0.1f);
    EXPECT_NEAR(body->velocity().x, 0, 0.01f);
    for (WheelCollider* wheel : wheels) {
        wheel->motorTorque = 0;
        wheel->brakeTorque = 30;
    }
    Steps(50);
    EXPECT_NEAR(body->velocity().z, 0, 0.05f);
}

TEST_F(WheelTest, AWheelOffTheGroundIsNotGrounded) {
    Steps(50);
    body->SetPosition({0, 50, 0});
    Steps(1);
    for (WheelCollider* wheel : wheels) {
        EXPECT_FALSE(wheel->isGrounded());
        WheelHit hit;
        EXPECT_FALSE(wheel->GetGroundHit(hit));
    }
}

TEST_F(WheelTest, AKinematicBodyFeelsTheGroundButIsNotPushed) {
    Steps(100);
    body->SetKinematic(true);
    Vector3 at = cart->transform().position();
    for (WheelCollider* wheel : wheels)
        wheel->motorTorque = 50;
    Steps(20);
    EXPECT_EQ(cart->transform().position(), at);
    for (WheelCollider* wheel : wheels)
        EXPECT_TRUE(wheel->isGrounded());
}

}  // namespace
