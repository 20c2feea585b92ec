// The game's randomness for scattering things: points inside a sphere and rotations, both spread
// evenly and repeatable from the seed; and the smooth noise that makes values wobble.

#include "engine/core/Noise.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

TEST(RandomPointsTest, PointsFillTheSphereEvenlyByVolume) {
    RandomSource random(7);
    constexpr int kDraws = 40000;
    int insideHalf = 0;
    Vector3 sum{0, 0, 0};
    for (int i = 0; i < kDraws; ++i) {
        Vector3 point = random.InsideUnitSphere();
        float length = glm::length(point);
        ASSERT_LE(length, 1.0f);
        if (length <= 0.5f) ++insideHalf;
        sum += point;
    }
    // A ball of half the radius holds an eighth of the volume.
    EXPECT_NEAR(insideHalf / double(kDraws), 0.125, 0.01);
    EXPECT_LT(glm::length(sum / float(kDraws)), 0.02f);
}

// Every rotation alike: the direction it turns forward into is spread evenly over the sphere,
// so its height is spread evenly over -1..1, and its roll about that direction is even too.
TEST(RandomRotationsTest, RotationsTurnForwardEvenlyInEveryDirection) {
    RandomSource random(11);
    constexpr int kDraws = 40000;
    int upperQuarter = 0, rolledRight = 0;
    for (int i = 0; i < kDraws; ++i) {
        Quaternion rotation = random.Rotation();
        ASSERT_NEAR(glm::length(rotation), 1.0f, 1e-4f);
        Vector3 forward = rotation * Vec3::forward;
        if (forward.z > 0.5f) ++upperQuarter;
        if (glm::dot(rotation * Vec3::up, glm::cross(Vec3::up, forward)) > 0) ++rolledRight;
    }
    EXPECT_NEAR(upperQuarter / double(kDraws), 0.25, 0.01);
    EXPECT_NEAR(rolledRight / double(kDraws), 0.5, 0.01);
}

TEST(RandomPointsTest, TheSameSeedDrawsTheSamePointsAndRotations) {
    RandomSource a(3), b(3), c(4);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a.InsideUnitSphere(), b.InsideUnitSphere());
        Quaternion first = a.Rotation(), second = b.Rotation();
        EXPECT_EQ(first, second);
        EXPECT_NE(first, c.Rotation());
    }
}

TEST(PerlinNoiseTest, StaysInZeroToOneWanderingSmoothlyAndRepeatably) {
    double sum = 0, sumSquares = 0;
    float lowest = 1, highest = 0, largestStep = 0;
    int samples = 0;
    for (float y : {0.37f, 3.1f, 7.77f, 104.5f}) {
        float previous = Mathf::PerlinNoise(-20, y);
        for (float x = -20; x < 20; x += 0.001f) {
            float value = Mathf::PerlinNoise(x, y);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            largestStep = std::max(largestStep, std::abs(value - previous));
            previous = value;
            sum += value;
            sumSquares += value * value;
            ++samples;
        }
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    // It wanders over much of the range, about a middle of one half...
    EXPECT_LT(lowest, 0.25f);
    EXPECT_GT(highest, 0.75f);
    double mean = sum / samples;
    EXPECT_NEAR(mean, 0.5, 0.05);
    EXPECT_GT(std::sqrt(sumSquares / samples - mean * mean), 0.08);
    // ...and never jumps: a thousandth of a step moves it by far less than a hundredth.
    EXPECT_LT(largestStep, 0.005f);
    EXPECT_EQ(Mathf::PerlinNoise(12.25f, 3.5f), Mathf::PerlinNoise(12.25f, 3.5f));
}

TEST(PerlinNoiseTest, IsOneHalfOnTheLatticeAndDiffersAcrossIt) {
    for (float x : {0.0f, 1.0f, -4.0f, 250.0f})
        EXPECT_FLOAT_EQ(Mathf::PerlinNoise(x, 3.0f), 0.5f);
    // Different second inputs give different wobbles: the birds of a flock do not pulse as one.
    int differing = 0;
    for (int i = 0; i < 50; ++i)
        if (std::abs(Mathf::PerlinNoise(0.3f * i, 2.5f) - Mathf::PerlinNoise(0.3f * i, 7.25f)) >
            0.05f)
            ++differing;
    EXPECT_GT(differing, 25);
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(NAN, 1), 0.5f);
}

// The noise repeats every 256 cells, however far out: cells past what a 64-bit integer holds
// are wrapped rather than converted.
TEST(PerlinNoiseTest, RepeatsEvery256CellsAndStaysInRangeFarOut) {
    for (float x : {0.3f, -3.7f, -4096.6f, 70000.2f})
        EXPECT_NEAR(Mathf::PerlinNoise(x + 256, 2.5f), Mathf::PerlinNoise(x, 2.5f), 1e-4f) << x;
    for (float far : {3e35f, -3e35f, 1e19f, -1e19f}) {
        float value = Mathf::PerlinNoise(far, far);
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
}

}  // namespace
