// Objects placed or sized past the reach of float maths: the world goes on simulating the rest,
// says which object left, and takes it back when it returns.

#include "tests/engine/physics/PhysicsTest.h"

#include <gmock/gmock.h>

#include <limits>

using namespace physics_testing;
using testing::HasSubstr;

namespace {

// Places boxes at positions or scales where float arithmetic breaks down and checks that the rest
// of the simulation is unharmed. Each case runs through two tests: one drops an ordinary ball
// beside many such boxes and counts the logged errors, the other brings a single box back and
// expects it to land. The fixture supplies the ground, the placing of far boxes and the error
// count.
struct FarCase {
    const char* name;
    Vector3 position;
    Vector3 scale;
    bool dynamic;
};

class WorldBoundsTest : public PhysicsTest, public testing::WithParamInterface<FarCase> {
protected:
    WorldBoundsTest() { StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20}); }

    // Enough far objects that the broadphase rebuilds its trees with them inside.
    std::vector<GameObject*> PlaceFarObjects(const FarCase& c, int count) {
        std::vector<GameObject*> placed;
        for (int i = 0; i < count; ++i) {
            GameObject* object = Create("Far " + std::to_string(i));
            // Position and scale are set before the collider is added, so the shape is already out
            // of reach when it is first created.
            object->transform().SetPosition(c.position);
            object->transform().SetLocalScale(c.scale);
            object->AddComponent<BoxCollider>();
            if (c.dynamic) object->AddComponent<Rigidbody>();
            placed.push_back(object);
        }
        return placed;
    }

    size_t ErrorsNaming(const std::string& name) {
        size_t count = 0;
        for (const auto& line : log.Errors())
            if (line.find("\"" + name + "\"") != std::string::npos &&
                line.find("collides with nothing") != std::string::npos)
                ++count;
        return count;
    }
};

TEST_P(WorldBoundsTest, TheRestOfTheWorldGoesOnAndTheFarObjectIsNamedOnce) {
    std::vector<GameObject*> far = PlaceFarObjects(GetParam(), 80);
    Rigidbody* ball = Ball("Ball", {0, 3, 0});
    Steps(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f) << "the ball still lands";
    // The boxes stay out of reach for all 100 steps, so a count of one shows that the error is not
    // repeated in each step. The first and the last of the 80 stand for the rest.
    EXPECT_EQ(ErrorsNaming("Far 0"), 1u);
    EXPECT_EQ(ErrorsNaming("Far 79"), 1u);
}

TEST_P(WorldBoundsTest, AnObjectBroughtBackCollidesAgain) {
    std::vector<GameObject*> far = PlaceFarObjects(GetParam(), 1);
    Steps(5);
    GameObject& back = *far[0];
    back.transform().SetPosition({0, 2, 0});
    back.transform().SetLocalScale({1, 1, 1});
    // The static cases have no body and would hang at y = 2, so they get one here in order to
    // fall.
    if (!back.GetComponent<Rigidbody>()) back.AddComponent<Rigidbody>();
    Rigidbody& body = *back.GetComponent<Rigidbody>();
    // A box that was dynamic from the start may have picked up speed in the five steps, so it
    // begins its fall from rest.
    body.SetVelocity({0, 0, 0});
    body.SetAngularVelocity({0, 0, 0});
    Steps(100);
    EXPECT_NEAR(back.transform().position().y, 0.5f, 0.05f) << "it rests on the ground";
}

// About 3.4e38. It is still finite, but doubling or squaring it overflows to infinity.
constexpr float kHuge = std::numeric_limits<float>::max();

// The smaller values matter too: 1e20 and 1e30 fit in a float, but their squares, 1e40 and 1e60,
// do not, so a squared length overflows.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldBoundsTest,
    testing::Values(FarCase{"StaticAtTheEndOfTheFloats", {kHuge, 0, 0}, {1, 1, 1}, false},
                    FarCase{"BodyAtTheEndOfTheFloats", {-kHuge, kHuge, kHuge}, {1, 1, 1}, true},
                    FarCase{"StaticFarOut", {0, 1e30f, 0}, {1, 1, 1}, false},
                    FarCase{"StaticScaledPastTheFloats", {0, 50, 0}, {1e38f, 1e38f, 1e38f}, false},
                    FarCase{"BodyScaledPastTheWorld", {0, 50, 0}, {1e20f, 1, 1}, true}),
    [](const testing::TestParamInfo<FarCase>& info) { return info.param.name; });

}  // namespace
