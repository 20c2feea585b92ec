// The scalar and vector helpers the flight models are written with: clamped and unclamped
// interpolation, and the critically damped approach (smooth damp) with its caller-held state.

#include "engine/core/Math.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct LerpCase {
    float a, b, t;
    float clamped, unclamped;
};

TEST(LerpTest, OnlyTheClampedFormStopsAtItsEnds) {
    const LerpCase cases[] = {
        {0, 10, 0.25f, 2.5f, 2.5f},  // inside: both agree
        {0, 10, 1.5f, 10, 15},       // past the end: the unclamped one overshoots
        {0, 10, -0.5f, 0, -5},       // before the start: it moves away
        {1, -1, 2, -1, -3},          // falling
        {4, 4, 7, 4, 4},             // no span, no movement
    };
    for (const LerpCase& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.t), c.clamped) << c.t;
        EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(c.a, c.b, c.t), c.unclamped) << c.t;
    }
}

// The drone's amplitudes step by t = 10 x dt: at a long frame, t passes 1 and the amplitude
// overshoots its target, which the clamped form would hide.
TEST(LerpTest, RepeatedUnclampedStepsApproachByTheSameFraction) {
    float amplitude = 0;
    for (int step = 1; step <= 5; ++step) {
        amplitude = Mathf::LerpUnclamped(amplitude, 1, 0.2f);
        EXPECT_NEAR(amplitude, 1 - std::pow(0.8f, static_cast<float>(step)), 1e-6f);
    }
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 1, 1.2f), 1.2f);
}

TEST(SmoothDampTest, ApproachesWithoutOvershootAndSettles) {
    for (float smoothTime : {0.1f, 0.25f, 0.95f}) {
        float value = 0, velocity = 0, previous = 0;
        for (int step = 0; step < 500; ++step) {
            value = Mathf::SmoothDamp(value, 20, velocity, smoothTime, 0.02f);
            ASSERT_LE(value, 20.0f) << "never past the target";
            ASSERT_GE(value, previous) << "never backwards";
            previous = value;
        }
        EXPECT_NEAR(value, 20, 1e-3f) << smoothTime;
    }
}

TEST(SmoothDampTest, ALongerSmoothingTimeIsSlower) {
    auto afterHalfASecond = [](float smoothTime) {
        float value = 0, velocity = 0;
        for (int step = 0; step < 25; ++step)
            value = Mathf::SmoothDamp(value, 1, velocity, smoothTime, 0.02f);
        return value;
    };
    EXPECT_GT(afterHalfASecond(0.1f), 0.99f);
    EXPECT_LT(afterHalfASecond(0.95f), afterHalfASecond(0.25f));
    EXPECT_GT(afterHalfASecond(0.95f), 0.1f);
}

TEST(SmoothDampTest, AVectorComesToRestAtTheTarget) {
    Vector3 velocity{0, 0, 0};
    Vector3 value{8, -3, 6};
    for (int step = 0; step < 300; ++step)
        value = SmoothDamp(value, Vec3::zero, velocity, 0.95f, 0.02f);
    EXPECT_LT(glm::length(value), 0.05f);
    EXPECT_LT(glm::length(velocity), 0.1f);
}

}  // namespace
