// Rotations and transforms: the Euler order (z, then x, then y), axes, conversions between local
// and world space, rotating about a point and looking along a direction.

#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

// Checks the rotation helpers first on their own, then through the transforms of game objects. The
// free tests build quaternions with Euler or LookRotation and judge them by where they send the
// forward and up vectors. The fixture tests pose objects, link them with SetParent and read the
// poses back in world or local space. Vectors are compared component by component with a small
// tolerance, because sines and cosines of right angles are not exact in floating point.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct EulerCase {
    Vector3 degrees;
    Vector3 forward;  // where the rotation takes (0, 0, 1)
    Vector3 up;       // where it takes (0, 1, 0)
};

// Forward alone cannot show roll, so up is checked too. The last two cases pin the order: with
// {90, 90, 0}, x first sends forward to (0, -1, 0), which the turn about y leaves alone, while y
// first would end at (1, 0, 0).
TEST(EulerTest, AxesFollowTheEngineConventions) {
    const EulerCase cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},    // heading right
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // pitch: nose down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // roll: up leans left
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},  // x before y: nose down, then the whole turns right
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},   // z before y: roll, then heading
    };
    for (const EulerCase& c : cases) {
        Quaternion q = Euler(c.degrees);
        ExpectNear(q * Vec3::forward, c.forward);
        ExpectNear(q * Vec3::up, c.up);
    }
}

TEST(EulerTest, EulerAnglesRoundTrip) {
    for (Vector3 degrees : {Vector3{10, 20, 30}, Vector3{350, 100, 5}, Vector3{45, 270, 180}}) {
        Quaternion q = Euler(degrees);
        Quaternion back = Euler(EulerAngles(q));
        // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1.
        // Angles are not compared here because different triples can describe one rotation.
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5f);
    }
    ExpectNear(EulerAngles(Euler(10, 20, 30)), {10, 20, 30}, 1e-3f);
}

TEST(LookRotationTest, ForwardAndUpAreKept) {
    Vector3 direction = glm::normalize(Vector3{1, 1, 0});
    Quaternion q = LookRotation(direction, Vec3::up);
    ExpectNear(q * Vec3::forward, direction);
    // Up must stay perpendicular to a forward that climbs at 45 degrees, so it cannot equal the
    // hint; only its upward lean is checked.
    EXPECT_GT((q * Vec3::up).y, 0.0f);
    // Straight up with up as the hint still gives a valid rotation.
    Quaternion vertical = LookRotation(Vec3::up, Vec3::up);
    // A hint parallel to the direction has a zero cross product with it, so it cannot settle the
    // roll. Only forward is checked.
    ExpectNear(vertical * Vec3::forward, Vec3::up);
}

class TransformTest : public testing_support::EngineTest {};

TEST_F(TransformTest, ChildPoseComposesWithItsParent) {
    GameObject* parent = Create("Parent");
    GameObject* child = Create("Child");
    child->SetParent(parent, false);
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by 10 to (12, 0,
    // 0).
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(parent->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    // A vector takes the parent's scale of 2, while the direction above is only rotated and keeps
    // its length.
    ExpectNear(parent->transform().TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(parent->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseWhenAsked) {
    GameObject* parent = Create("Parent");
    parent->transform().SetPosition({0, 5, 0});
    parent->transform().SetRotation(Euler(0, 45, 0));
    GameObject* child = Create("Child");
    child->transform().SetPosition({3, 0, 3});
    child->SetParent(parent, true);
    // The parent is raised and turned, so the child's local position has to change for its world
    // position to stay at (3, 0, 3).
    ExpectNear(child->transform().position(), {3, 0, 3});
    child->SetParent(nullptr, false);
    // Without a parent, local and world space are the same.
    ExpectNear(child->transform().position(), child->transform().localPosition());
}

TEST_F(TransformTest, RotateAboutLocalAxesAndAboutAPoint) {
    GameObject* object = Create();
    object->transform().SetRotation(Euler(0, 90, 0));
    // After the heading turn forward lies along world x, so a pitch about the world axis would
    // leave it unchanged.
    object->transform().Rotate({90, 0, 0}, Space::Self);  // pitch about its own right axis
    ExpectNear(object->transform().forward(), {0, -1, 0});
    object->transform().SetRotation(kIdentityRotation);
    object->transform().SetPosition({1, 0, 0});
    // The object circles the point and turns with the orbit, so both its position and its forward
    // change.
    object->transform().RotateAround({0, 0, 0}, Vec3::up, 90);
    ExpectNear(object->transform().position(), {0, 0, -1});
    ExpectNear(object->transform().forward(), {1, 0, 0});
}

TEST_F(TransformTest, FindsDescendantsByPath) {
    GameObject* root = Create("Aircraft");
    GameObject* body = Create("Body");
    GameObject* propeller = Create("Propeller");
    body->SetParent(root);
    propeller->SetParent(body);
    // The path starts at the children of the searched transform, so the root's own name is not in
    // it.
    EXPECT_EQ(root->transform().Find("Body/Propeller"), &propeller->transform());
    EXPECT_EQ(root->transform().Find("Body/Rudder"), nullptr);
    EXPECT_TRUE(propeller->transform().IsChildOf(root->transform()));
}

TEST_F(TransformTest, ParentingUnderADescendantIsRefused) {
    GameObject* root = Create("Root");
    GameObject* child = Create("Child");
    child->SetParent(root);
    // Accepting this would make a cycle in the hierarchy. The call leaves root without a parent
    // and logs the reason.
    root->SetParent(child);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_TRUE(log.Contains("own descendant"));
}

}  // namespace
