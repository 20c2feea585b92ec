// A pickup burst rescaled to the world scale its object has now.

#include "tests/support/GameTest.h"

#include "game/level/ParticleScaler.h"

#include "engine/render/ParticleSystem.h"

#include <gmock/gmock.h>

using namespace Skylark;

namespace {

// Checks how the scaler rescales a particle effect's start size and speed when the object's world
// scale differs from the recorded one. MakeBurst builds a parent and a child, so the world scale
// is the product of two local ones, and keeps the child's effect in `effect` for the test to read.
// A test then sets the recorded scale if it needs another than the default and calls ApplyScale by
// hand. The remaining tests cover a repeated call, a recorded scale of zero and an object with no
// effect.
class ParticleScalerTest : public testing_support::GameTest {
protected:
    ParticleScaler* MakeBurst(engine::Vector3 parentScale, engine::Vector3 ownScale) {
        engine::GameObject* pickup = Create("Pickup");
        pickup->transform().SetLocalScale(parentScale);
        engine::GameObject* burst = Create("Burst");
        burst->SetParent(pickup, false);
        burst->transform().SetLocalScale(ownScale);
        effect = burst->AddComponent<engine::ParticleSystem>();
        effect->playOnAwake = false;
        auto* scaler = burst->AddComponent<ParticleScaler>();
        scaler->initialStartSize = 0.5f;
        scaler->initialStartSpeed = 4;
        return scaler;
    }
    engine::ParticleSystem* effect = nullptr;
};

TEST_F(ParticleScalerTest, SizeAndSpeedFollowTheRatioOfWorldScales) {
    // Expected result is the recorded value times |world scale| / |recorded scale|. In the third
    // case 2 * 1.5 gives a world scale of 3, so size goes from 0.5 to 1.5 and speed from 4 to 12.
    struct Case {
        engine::Vector3 recorded, parent, own;
        float factor;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 1},
        {{1, 1, 1}, {2, 2, 2}, {1, 1, 1}, 2},
        {{1, 1, 1}, {2, 2, 2}, {1.5f, 1.5f, 1.5f}, 3},
        {{2, 2, 2}, {1, 1, 1}, {1, 1, 1}, 0.5f},
        // Lengths of the scale vectors, not their parts: |(0, 3, 4)| / |(5, 0, 0)|.
        {{5, 0, 0}, {1, 1, 1}, {0, 3, 4}, 1},
    };
    for (const Case& c : cases) {
        ParticleScaler* scaler = MakeBurst(c.parent, c.own);
        scaler->initialWorldScale = c.recorded;
        scaler->ApplyScale();
        EXPECT_NEAR(effect->startSize, 0.5f * c.factor, 1e-5f) << c.factor;
        EXPECT_NEAR(effect->startSpeed, 4.0f * c.factor, 1e-5f) << c.factor;
    }
}

TEST_F(ParticleScalerTest, AppliedAgainItStartsFromTheRecordedValues) {
    ParticleScaler* scaler = MakeBurst({2, 2, 2}, {1, 1, 1});
    scaler->ApplyScale();
    // Scaling the current values instead of the recorded ones would compound here, giving 2 and
    // 16.
    scaler->ApplyScale();
    EXPECT_FLOAT_EQ(effect->startSize, 1.0f);
    EXPECT_FLOAT_EQ(effect->startSpeed, 8.0f);
}

TEST_F(ParticleScalerTest, AScaleRecordedAsNothingLeavesTheEffectAsItIs) {
    ParticleScaler* scaler = MakeBurst({2, 2, 2}, {1, 1, 1});
    // 0.7 is neither the recorded 0.5 nor the 1.0 a factor of 2 would give, so any write to the
    // size shows.
    effect->startSize = 0.7f;
    scaler->initialWorldScale = {0, 0, 0};
    scaler->ApplyScale();
    EXPECT_FLOAT_EQ(effect->startSize, 0.7f);
    EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("initialWorldScale")));
}

TEST_F(ParticleScalerTest, WithoutAnEffectNothingHappens) {
    auto* scaler = Create("Bare")->AddComponent<ParticleScaler>();
    scaler->ApplyScale();
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
