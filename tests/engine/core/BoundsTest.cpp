// Boxes around things, and the cheap blend of rotations the menu's carousel turns by.

#include "engine/core/Bounds.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(BoundsTest, GrowsToHoldPointsAndBoxes) {
    Bounds box = Bounds::FromMinMax({0, 0, 0}, {1, 2, 3});
    ExpectNear(box.center, {0.5f, 1, 1.5f});
    ExpectNear(box.size(), {1, 2, 3});
    box.Encapsulate(Vector3{-1, 0.5f, 0});
    ExpectNear(box.min(), {-1, 0, 0});
    box.Encapsulate(Bounds{{0, 0, 10}, {1, 1, 1}});
    ExpectNear(box.min(), {-1, -1, 0});
    ExpectNear(box.max(), {1, 2, 11});
    EXPECT_TRUE(box.Contains({0, 0, 5}));
    EXPECT_FALSE(box.Contains({0, 3, 5}));
}

struct TransformCase {
    const char* name;
    Vector3 position, euler, scale;
    Vector3 min, max;  // of the unit box around (0, 0, 1) mapped so
};

// A box turned a quarter round swaps its sides; turned an eighth it needs room for its
// diagonal; scale and position apply as the object's matrix says.
TEST(BoundsTest, MapsIntoOtherAxes) {
    const TransformCase cases[] = {
        {"moved", {5, 0, 0}, {0, 0, 0}, {1, 1, 1}, {4.5f, -0.5f, 0.5f}, {5.5f, 0.5f, 1.5f}},
        {"quarter turn", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0.5f, -0.5f, -0.5f}, {1.5f, 0.5f, 0.5f}},
        {"eighth turn", {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {0, -0.5f, 0}, {1.4142f, 0.5f, 1.4142f}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 3, 4}, {-1, -1.5f, 2}, {1, 1.5f, 6}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        glm::mat4 matrix = glm::translate(glm::mat4(1.0f), c.position) *
                           glm::mat4_cast(Euler(c.euler)) * glm::scale(glm::mat4(1.0f), c.scale);
        Bounds mapped = Bounds{{0, 0, 1}, {0.5f, 0.5f, 0.5f}}.Transformed(matrix);
        ExpectNear(mapped.min(), c.min, 1e-3f);
        ExpectNear(mapped.max(), c.max, 1e-3f);
    }
}

float Yaw(const Quaternion& q) {
    return EulerAngles(q).y;
}

TEST(NlerpTest, BlendsTheShorterWayAndStaysARotation) {
    Quaternion from = Euler(0, 288, 0);
    Quaternion to = Euler(0, 0, 0);
    // 288 to 0 goes on through 324, not back through 144.
    EXPECT_NEAR(Yaw(Nlerp(from, to, 0.5f)), 324, 0.01f);
    EXPECT_NEAR(Yaw(Nlerp(to, from, 0.5f)), 324, 0.01f);
    EXPECT_NEAR(glm::length(Nlerp(from, to, 0.3f)), 1.0f, 1e-6f);
    // t is clamped: past either end gives that end.
    EXPECT_NEAR(std::fabs(glm::dot(Nlerp(from, to, 7), to)), 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(glm::dot(Nlerp(from, to, -1), from)), 1.0f, 1e-6f);
    // Between the ends it leads a slerp a little near the middle, never by much.
    Quaternion a = Euler(0, 10, 0), b = Euler(0, 80, 0);
    EXPECT_NEAR(Yaw(Nlerp(a, b, 0.25f)), Yaw(Slerp(a, b, 0.25f)), 1.5f);
}

}  // namespace
