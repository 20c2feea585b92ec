// Trails laid down through the frame loop with no window: spacing, fading in game time,
// switching off and clearing.

#include "engine/render/RenderTypes.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Checks a trail by moving its object and stepping the engine, then reading back the points left
// behind. The fixture gives each test a fresh aircraft whose points live one second and lie half a
// metre apart. Tests fly it some frames, change a setting or the clock, and compare point counts,
// positions and birth times with what the distance and time flown allow.
class TrailRendererTest : public testing_support::EngineTest {
protected:
    TrailRendererTest() {
        RegisterRenderTypes(engine->types());
        trail = Create("Aircraft")->AddComponent<TrailRenderer>();
        trail->time = 1.0f;
        trail->minVertexDistance = 0.5f;
    }

    // Flies along +X at `speed` metres a second for `frames` frames.
    void Fly(int frames, float speed = 6.0f) {
        // The move comes before the step, so each frame sees the new position. At the default
        // speed that is 0.1 m a frame, or about five frames to a new point.
        for (int i = 0; i < frames; ++i) {
            trail->transform().Translate({speed / 60.0f, 0, 0}, Space::World);
            Step();
        }
    }

    TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, LaysPointsAtLeastTheMinimumDistanceApartAndFollowsTheObject) {
    Fly(60);  // 6 m
    int count = trail->pointCount();
    // Twelve gaps of 0.5 m fit in 6 m; the range leaves room for rounding that delays a point by a
    // frame.
    EXPECT_GE(count, 11);
    EXPECT_LE(count, 14);
    // The last point is left out: it rides with the object and may be nearer than the minimum to
    // the one before.
    for (int i = 1; i + 1 < count; ++i)
        EXPECT_GE(glm::distance(trail->point(i).position, trail->point(i - 1).position), 0.499f);
    EXPECT_EQ(trail->point(count - 1).position, trail->transform().position())
        << "the newest point is where the object is";
    EXPECT_TRUE(trail->point(0).startsRibbon);
}

TEST_F(TrailRendererTest, PointsFadeAfterItsTime) {
    Fly(30);
    float now = Time::time();
    for (int i = 0; i < trail->pointCount(); ++i)
        EXPECT_LT(now - trail->point(i).birthTime, 1.0f);
    Fly(90);  // 1.5 s more: the first half second's points are gone
    now = Time::time();
    for (int i = 0; i < trail->pointCount(); ++i)
        EXPECT_LT(now - trail->point(i).birthTime, 1.0f + 1e-4f);
    // The object is about 12 m out and one second covers 6 m, so the oldest point left is near 6.
    EXPECT_GT(trail->point(0).position.x, 5.0f);
}

TEST_F(TrailRendererTest, StandingStillTheTrailShrinksAway) {
    Fly(30);
    StepSeconds(1.1);
    EXPECT_LE(trail->pointCount(), 1);
}

TEST_F(TrailRendererTest, ClearRemovesEveryPointAndTheTrailStartsAgain) {
    Fly(30);
    ASSERT_GT(trail->pointCount(), 2);
    trail->Clear();
    EXPECT_EQ(trail->pointCount(), 0);
    Vector3 here = trail->transform().position();
    Fly(1);
    ASSERT_GE(trail->pointCount(), 1);
    EXPECT_NEAR(trail->point(0).position.x, here.x + 0.1f, 1e-4f) << "nothing from before";
}

TEST_F(TrailRendererTest, APausedGameHoldsTheTrail) {
    Fly(30);
    int count = trail->pointCount();
    engine->clock().SetTimeScale(0);
    // Twice the points' lifetime, so ageing by real time would empty the trail.
    StepSeconds(2.0);
    EXPECT_EQ(trail->pointCount(), count);
}

TEST_F(TrailRendererTest, NotEmittingLaysNothingAndResumesAsANewRibbon) {
    Fly(30);
    int before = trail->pointCount();
    trail->emitting = false;
    // The oldest points are only about 0.7 s old after this, so the earlier ribbon still exists
    // when emitting resumes.
    Fly(12);
    EXPECT_LE(trail->pointCount(), before);
    trail->emitting = true;
    Fly(1);
    const auto& newest = trail->point(trail->pointCount() - 1);
    EXPECT_TRUE(newest.startsRibbon) << "no ribbon across the gap";
    EXPECT_EQ(newest.position, trail->transform().position());
}

// Switched off, moved (the aircraft put back at its start) and on again: no streak.
TEST_F(TrailRendererTest, SwitchedBackOnItStartsFresh) {
    Fly(30);
    trail->gameObject().SetActive(false);
    EXPECT_EQ(trail->pointCount(), 0);
    trail->transform().SetPosition({-50, 0, 0});
    trail->gameObject().SetActive(true);
    Fly(1);
    for (int i = 0; i < trail->pointCount(); ++i)
        EXPECT_LT(trail->point(i).position.x, -49.0f);
}

TEST_F(TrailRendererTest, WidthAndColourRunFromStartAtTheObjectToEndAtTheTail) {
    trail->startWidth = 2;
    trail->endWidth = 0;
    trail->startColor = {1, 0, 0, 1};
    trail->endColor = {0, 0, 1, 0};
    EXPECT_FLOAT_EQ(trail->WidthAt(0), 2);
    EXPECT_FLOAT_EQ(trail->WidthAt(0.5f), 1);
    EXPECT_EQ(trail->ColorAt(1), (Color{0, 0, 1, 0}));
    Fly(30);
    float now = Time::time();
    EXPECT_FLOAT_EQ(trail->AgeFraction(trail->point(trail->pointCount() - 1), now), 0);
    // Thirty frames are 0.5 s of a 1 s lifetime; the tolerance is three frames.
    EXPECT_NEAR(trail->AgeFraction(trail->point(0), now), 0.5f, 0.05f);
}

}  // namespace
