// The part of the view above the horizon, where the sky's gradient is drawn: for each way the
// camera can look, the polygon covers the same part of the screen as the directions that point
// up, found pixel by pixel.

#include "engine/render/art/SkyHorizon.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <string>

namespace {

using engine::gl::PartAboveHorizon;
using engine::gl::ScreenPolygon;

struct LookCase {
    const char* name;
    float pitchUpDegrees, rollDegrees, yawDegrees;
    float expectedArea;  // of the square's 4; negative: only checked against the pixels
    int expectedCorners;
};

glm::mat4 ClipToDirection(const LookCase& look) {
    glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
    glm::mat4 pose = glm::rotate(glm::mat4(1), glm::radians(look.yawDegrees), {0, 1, 0}) *
                     glm::rotate(glm::mat4(1), glm::radians(look.pitchUpDegrees), {1, 0, 0}) *
                     glm::rotate(glm::mat4(1), glm::radians(look.rollDegrees), {0, 0, 1});
    return glm::inverse(projection * glm::inverse(pose));
}

float Area(const ScreenPolygon& polygon) {
    float twice = 0;
    for (int i = 0; i < polygon.count; ++i) {
        glm::vec2 a = polygon.corners[i], b = polygon.corners[(i + 1) % polygon.count];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

// The share of a grid over the screen whose directions point up, as an area of the square.
float AreaLookingUp(const glm::mat4& clipToDirection) {
    constexpr int kSteps = 200;
    int up = 0;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            glm::vec2 point{-1 + (i + 0.5f) * 2 / kSteps, -1 + (j + 0.5f) * 2 / kSteps};
            glm::vec4 direction = clipToDirection * glm::vec4(point, 1, 1);
            up += direction.y / direction.w >= 0;
        }
    return 4.0f * static_cast<float>(up) / (kSteps * kSteps);
}

class SkyHorizonTest : public testing::TestWithParam<LookCase> {};

TEST_P(SkyHorizonTest, CoversWhatLooksUp) {
    const LookCase& look = GetParam();
    glm::mat4 clipToDirection = ClipToDirection(look);
    ScreenPolygon above = PartAboveHorizon(clipToDirection);
    EXPECT_EQ(above.count, look.expectedCorners);
    float area = Area(above);
    EXPECT_NEAR(area, AreaLookingUp(clipToDirection), 0.04f);
    if (look.expectedArea >= 0) {
        EXPECT_NEAR(area, look.expectedArea, 0.01f);
    }
    for (int i = 0; i < above.count; ++i) {
        glm::vec2 corner = above.corners[i];
        EXPECT_LE(std::abs(corner.x), 1.0f + 1e-5f);
        EXPECT_LE(std::abs(corner.y), 1.0f + 1e-5f);
        glm::vec4 direction = clipToDirection * glm::vec4(corner, 1, 1);
        EXPECT_GE(direction.y / direction.w, -1e-4f) << "corner " << i << " looks down";
    }
}

// Pitched up by 10 degrees the horizon sits tan(10) / tan(30) of the half-height below the
// centre; a roll of 90 degrees splits the screen down the middle.
INSTANTIATE_TEST_SUITE_P(Looks, SkyHorizonTest,
                         testing::Values(LookCase{"Level", 0, 0, 0, 2.0f, 4},
                                         LookCase{"TurnedAround", 0, 0, 180, 2.0f, 4},
                                         LookCase{"StraightUp", 90, 0, 0, 4.0f, 4},
                                         LookCase{"StraightDown", -90, 0, 0, 0, 0},
                                         LookCase{"SteeplyDown", -45, 0, 0, 0, 0},
                                         LookCase{"PitchedUp", 10, 0, 0, 2.0f * (1 + 0.30541f), 4},
                                         LookCase{"RolledOnItsSide", 0, 90, 0, 2.0f, 4},
                                         LookCase{"UpsideDown", 0, 180, 0, 2.0f, 4},
                                         LookCase{"BankedAndDiving", -20, 35, 40, -1, 3},
                                         LookCase{"CornerOnly", -26, 40, 0, -1, 3},
                                         LookCase{"AllButACorner", 26, 40, 0, -1, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
