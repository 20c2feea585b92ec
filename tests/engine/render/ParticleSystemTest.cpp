// Particle systems simulated through the frame loop with no window: emission, lifetimes,
// game time, randomness and the values the game scales.

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Runs particle systems through the engine's frame loop and checks counts, positions and state
// flags, without drawing. The two helpers build silent systems, one giving a single burst and one
// a steady stream. A test then adjusts public fields, calls Play() and steps the clock at 60
// frames a second, since particles appear only as frames pass. Fixed seeds and long lifetimes keep
// the expected counts simple arithmetic: rate times seconds, or burst size times cycles.
class ParticleSystemTest : public testing_support::EngineTest {
protected:
    // Registration comes before the test bodies, so the scene test can name ParticleSystem by its
    // type string.
    ParticleSystemTest() { RegisterRenderTypes(engine->types()); }

    // A one-off burst, as a pickup's: `count` particles at once, living `lifetime` seconds.
    ParticleSystem* AddBurst(int count = 20, float lifetime = 1.0f,
                             const std::string& name = "Burst") {
        GameObject* object = Create(name);
        auto* system = object->AddComponent<ParticleSystem>();
        // Written before the first step, so the system waits for an explicit Play() and the test
        // controls when time starts.
        system->playOnAwake = false;
        system->looping = false;
        system->duration = 0.1f;
        // With no continuous emission the burst is the only source, so particleCount() can be
        // compared exactly with burstCount.
        system->emissionRate = 0;
        system->burstCount = count;
        system->startLifetime = lifetime;
        // Not zero, since zero makes a system draw its seed from the engine's random numbers.
        system->randomSeed = 7;
        return system;
    }

    ParticleSystem* AddStream(float rate, const std::string& name = "Stream") {
        auto* system = Create(name)->AddComponent<ParticleSystem>();
        system->playOnAwake = false;
        system->emissionRate = rate;
        // Ten seconds outlasts the stepping in tests that keep this value, so the living count
        // equals the number emitted. StopEndsEmissionAndLetsParticlesLiveOut shortens it to see
        // particles die.
        system->startLifetime = 10;
        system->randomSeed = 3;
        return system;
    }

    void SetTimeScale(float scale) { engine->clock().SetTimeScale(scale); }
};

TEST_F(ParticleSystemTest, BurstIsAliveForItsLifetimeAndThenNot) {
    ParticleSystem* burst = AddBurst(20, 1.0f);
    Step();
    EXPECT_FALSE(burst->IsAlive()) << "not played yet";
    burst->Play();
    // A played system counts as alive at once, before a frame has emitted anything. Game code that
    // polls IsAlive() right after Play() would otherwise take the effect for finished.
    EXPECT_TRUE(burst->IsAlive());
    EXPECT_TRUE(burst->isPlaying());
    Step();
    EXPECT_EQ(burst->particleCount(), 20);
    // One step and 0.9 s make about 0.92 s, just under the 1 s lifetime; the next 0.15 s takes the
    // total to about 1.07 s, just over it.
    StepSeconds(0.9);
    EXPECT_TRUE(burst->IsAlive());
    EXPECT_FALSE(burst->isEmitting()) << "the 0.1 s cycle is over";
    StepSeconds(0.15);
    EXPECT_FALSE(burst->IsAlive());
    EXPECT_EQ(burst->particleCount(), 0);
    // A system that does not loop ends playing by itself once its particles are gone; Stop() was
    // not called.
    EXPECT_FALSE(burst->isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesStandStillAtTimeScaleZero) {
    ParticleSystem* burst = AddBurst(10, 1.0f);
    burst->startSpeed = 5;
    burst->Play();
    Step(10);
    // A copy, not a reference, so it keeps the old positions and ages while the system goes on
    // stepping.
    std::vector<ParticleSystem::Particle> before = burst->particles();
    SetTimeScale(0);
    Step(120);  // two seconds of real time: longer than the particles live
    // The sizes must match before the loop uses one index for both vectors, hence an assertion
    // that ends the test.
    ASSERT_EQ(burst->particleCount(), static_cast<int>(before.size()));
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(burst->particles()[i].position, before[i].position);
        EXPECT_EQ(burst->particles()[i].age, before[i].age);
    }
    EXPECT_TRUE(burst->IsAlive());
    SetTimeScale(1);
    // Ten steps had passed before the pause, about 0.17 s, so one more second brings the age to
    // about 1.17 s, past the 1 s lifetime.
    StepSeconds(1.0);
    EXPECT_FALSE(burst->IsAlive()) << "time runs on from where it stood";
}

TEST_F(ParticleSystemTest, StreamEmitsAtItsRateWhileLooping) {
    ParticleSystem* stream = AddStream(50);
    stream->duration = 0.5f;  // several cycles, so that looping is exercised
    stream->Play();
    StepSeconds(2.0);
    // 50 a second for 2 s gives 100; the margin of 2 allows for how emission falls on frame
    // boundaries.
    EXPECT_NEAR(stream->particleCount(), 100, 2);
    EXPECT_TRUE(stream->isEmitting());
}

TEST_F(ParticleSystemTest, NonLoopingSystemEmitsForItsDurationOnly) {
    ParticleSystem* stream = AddStream(50);
    stream->looping = false;
    stream->duration = 1.0f;
    stream->Play();
    StepSeconds(3.0);
    // Emission lasts 1 s, giving 50 particles. At 3 s none has reached its 10 s lifetime, so the
    // count still shows everything emitted.
    EXPECT_NEAR(stream->particleCount(), 50, 2);
    EXPECT_FALSE(stream->isEmitting());
    EXPECT_TRUE(stream->IsAlive()) << "its particles still fly";
}

TEST_F(ParticleSystemTest, LoopingBurstRepeatsEveryCycle) {
    ParticleSystem* burst = AddBurst(5, 10.0f);
    burst->looping = true;
    burst->duration = 0.5f;
    burst->Play();
    StepSeconds(1.25);  // cycles starting at 0, 0.5 and 1.0 s
    // Three cycles of 5 make 15. The 10 s lifetime keeps the first burst in the count, and 1.25 s
    // lies midway between cycle starts, so frame rounding cannot add or lose one.
    EXPECT_EQ(burst->particleCount(), 15);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsParticlesLiveOut) {
    ParticleSystem* stream = AddStream(30);
    stream->startLifetime = 0.5f;
    stream->Play();
    StepSeconds(1.0);
    int flying = stream->particleCount();
    // At 30 a second and 0.5 s of life about 15 are in flight. The low bound only makes sure that
    // there is something for Stop() to leave flying.
    ASSERT_GT(flying, 5);
    stream->Stop();
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_TRUE(stream->IsAlive());
    Step();
    EXPECT_LE(stream->particleCount(), flying);
    // The youngest particle was emitted just before Stop(), so waiting longer than one 0.5 s
    // lifetime outlasts them all.
    StepSeconds(0.6);
    EXPECT_FALSE(stream->IsAlive());
}

TEST_F(ParticleSystemTest, PlayWhilePlayingGoesOnAsItIs) {
    ParticleSystem* burst = AddBurst(10, 5.0f);
    burst->looping = true;
    burst->duration = 1.0f;
    burst->Play();
    StepSeconds(0.5);
    float cycleTime = burst->time();
    burst->Play();
    // Exact equality is fair because no frame passes between the two readings; a restart would
    // have put the time back to zero.
    EXPECT_EQ(burst->time(), cycleTime);
    Step();
    // About 0.52 s into a 1 s cycle the loop itself has not burst again, so a count of 20 could
    // only come from the second Play().
    EXPECT_EQ(burst->particleCount(), 10) << "no second burst";
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysWhenSwitchedOnAndSwitchingOffClears) {
    GameObject* object = Create("Effect");
    // Switched off before the component is added, so the burst fields are in place by the time
    // activation starts the system. playOnAwake keeps its default.
    object->SetActive(false);
    auto* system = object->AddComponent<ParticleSystem>();
    system->burstCount = 8;
    system->emissionRate = 0;
    EXPECT_FALSE(system->IsAlive());
    object->SetActive(true);
    Step();
    EXPECT_TRUE(system->isPlaying());
    EXPECT_EQ(system->particleCount(), 8);
    object->SetActive(false);
    // No step comes between switching off and this check: the particles must be cleared at once,
    // not on the next frame.
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
    EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleSystemTest, SameSeedRepeatsExactlyAndAnotherSeedDiffers) {
    auto run = [this](int seed) {
        // Both runs with seed 11 make separate systems, and the earlier burst is still alive
        // during the later one: 20 steps are a third of a second against a 2 s life. Equal results
        // therefore also show that one system's draws do not disturb another's.
        ParticleSystem* burst = AddBurst(12, 2.0f, "Seeded" + std::to_string(seed));
        burst->shape = ParticleShape::Sphere;
        burst->randomSeed = seed;
        burst->Play();
        Step(20);
        return burst->particles();
    };
    auto first = run(11), again = run(11), other = run(12);
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].position, again[i].position);
    EXPECT_NE(first[0].position, other[0].position);
}

TEST_F(ParticleSystemTest, UnseededSystemsDrawTheirSeedFromTheEnginesRandomNumbers) {
    auto positionsWithEngineSeed = [this](uint32_t seed) {
        // Reseeding just before the burst puts the engine's generator in a known state, so two
        // calls with seed 5 must hand the system the same seed.
        engine->random().Seed(seed);
        ParticleSystem* burst = AddBurst(4, 2.0f, "Unseeded" + std::to_string(seed));
        // Replaces the helper's fixed seed of 7; zero asks for one from the engine.
        burst->randomSeed = 0;
        burst->Play();
        Step(5);
        return burst->particles().front().position;
    };
    Vector3 a = positionsWithEngineSeed(5), b = positionsWithEngineSeed(5);
    Vector3 c = positionsWithEngineSeed(6);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// The pickup effect is rescaled by writing these two before playing.
TEST_F(ParticleSystemTest, StartSizeAndSpeedWrittenBeforePlayingAreTheOnesUsed) {
    ParticleSystem* burst = AddBurst(6, 2.0f);
    burst->startSize = 0.25f;
    burst->startSpeed = 8.0f;
    burst->Play();
    Step();
    for (const auto& particle : burst->particles()) {
        EXPECT_FLOAT_EQ(particle.size, 0.25f);
        EXPECT_NEAR(glm::length(particle.velocity), 8.0f, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, ConeFliesForwardWithinItsAngleAndSphereOutward) {
    ParticleSystem* cone = AddBurst(200, 5.0f, "Cone");
    cone->shapeAngle = 20;
    cone->Play();
    ParticleSystem* sphere = AddBurst(200, 5.0f, "Sphere");
    sphere->shape = ParticleShape::Sphere;
    sphere->shapeRadius = 2;
    sphere->Play();
    Step();
    for (const auto& particle : cone->particles()) {
        float degrees = Angle(particle.velocity, Vec3::forward);
        // Angle() is compared in degrees, and the extra 0.01 absorbs rounding for particles on the
        // cone's very edge.
        EXPECT_LE(degrees, 20.01f);
    }
    for (const auto& particle : sphere->particles()) {
        // The bound is the 2 unit radius plus room for travel, 5 / 60 * 5 or about 0.417, and a
        // little for rounding: about 2.418 in all.
        EXPECT_LE(glm::length(particle.position), 2.0f + 5.0f / 60 * 5 + 1e-3f);
        // A positive dot product means the velocity points away from the centre. It works because
        // positions are relative to the system, whose own place is the origin.
        EXPECT_GT(glm::dot(particle.velocity, particle.position), 0) << "flies outward";
    }
}

TEST_F(ParticleSystemTest, GravityModifierPullsParticlesDown) {
    ParticleSystem* burst = AddBurst(5, 5.0f);
    // Without a starting speed, gravity is all that moves the particles, so velocity and fall can
    // be worked out by hand.
    burst->startSpeed = 0;
    burst->gravityModifier = 1;
    burst->Play();
    StepSeconds(1.0);
    for (const auto& particle : burst->particles()) {
        // After 1 s the speed is about 9.81. One frame adds about 0.16, so 0.3 allows nearly two
        // frames of difference. The ideal fall is about 4.9 units, comfortably beyond the 4 asked
        // for below.
        EXPECT_NEAR(particle.velocity.y, -9.81f, 0.3f);
        EXPECT_LT(particle.position.y, -4.0f);
    }
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirLifetimeCurves) {
    ParticleSystem* burst = AddBurst(1, 2.0f);
    burst->startSize = 2;
    burst->startColor = {1, 0.5f, 0, 1};
    burst->sizeOverLifetimeStart = 1;
    burst->sizeOverLifetimeEnd = 0;
    burst->colorOverLifetimeStart = {1, 1, 1, 1};
    burst->colorOverLifetimeEnd = {1, 1, 1, 0};
    burst->Play();
    Step();
    StepSeconds(1.0 - 1.0 / 60);  // born on the first frame: half its life gone now
    ASSERT_EQ(burst->particleCount(), 1);
    const auto& particle = burst->particles().front();
    EXPECT_NEAR(particle.age, 1.0f, 0.02f);
    // SizeOf() scales the starting size by the curve: halfway from 1 to 0 is 0.5, and 2 * 0.5 is
    // 1.
    EXPECT_NEAR(burst->SizeOf(particle), 1.0f, 0.02f);
    Color color = burst->ColorOf(particle);
    // Colour is multiplied channel by channel. Green stays 0.5 because its curve is 1 at both
    // ends, while alpha falls halfway from 1 to 0.
    EXPECT_NEAR(color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(color.a, 0.5f, 0.02f);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheCount) {
    ParticleSystem* burst = AddBurst(500, 5.0f);
    burst->maxParticles = 40;
    burst->Play();
    Step();
    EXPECT_EQ(burst->particleCount(), 40);
}

// Rates and caps out of any sensible range, as content may hold them: the count stays within
// the cap and no particle is owed beyond it.
TEST_F(ParticleSystemTest, OutlandishRatesAndCapsStayWithinBounds) {
    struct Case {
        float rate;
        int maxParticles;
        int expected;
    };
    // Huge and infinite rates fill the system up to its cap; NaN and negative rates emit nothing.
    // A cap of the largest int is itself held to kMostParticles, and a negative cap acts as zero.
    const Case cases[] = {
        {1e30f, 50, 50},
        {std::numeric_limits<float>::infinity(), 50, 50},
        {std::numeric_limits<float>::quiet_NaN(), 50, 0},
        {-1e30f, 50, 0},
        {1e30f, std::numeric_limits<int>::max(), ParticleSystem::kMostParticles},
        {10, -5, 0},
    };
    for (const Case& c : cases) {
        ParticleSystem* stream = AddStream(c.rate);
        stream->maxParticles = c.maxParticles;
        stream->Play();
        StepSeconds(1.0f);
        EXPECT_EQ(stream->particleCount(), c.expected) << c.rate << " a second, " << c.maxParticles;
        // Switching off clears the particles. Otherwise a stream with a 10 s life would go on
        // being simulated through the remaining cases, one of them filled to kMostParticles.
        stream->gameObject().SetActive(false);
    }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingSystem) {
    ParticleSystem* local = AddBurst(3, 5.0f, "Local");
    ParticleSystem* world = AddBurst(3, 5.0f, "World");
    world->simulationSpace = ParticleSpace::World;
    for (ParticleSystem* system : {local, world}) {
        system->startSpeed = 0;
        system->Play();
    }
    Step();
    // The move comes after the step that emitted, so both systems have particles born at the
    // origin.
    for (ParticleSystem* system : {local, world})
        system->transform().SetPosition({100, 0, 0});
    Step();
    EXPECT_LT(std::abs(world->particles()[0].position.x), 2.0f) << "left where emitted";
    EXPECT_LT(std::abs(local->particles()[0].position.x), 2.0f) << "kept in the object's axes";
    // Local particles store positions in the object's axes, so the stored x stays near 0 and only
    // the transform brings it out near 100. World particles store the final position, which is why
    // the check above uses theirs directly.
    EXPECT_GT(local->transform().TransformPoint(local->particles()[0].position).x, 98.0f);
}

TEST_F(ParticleSystemTest, PlayStopAndIsAliveReachTheSystemsBelow) {
    ParticleSystem* parent = AddBurst(0, 1.0f, "Effect");
    ParticleSystem* child = AddBurst(4, 1.0f, "Sparks");
    child->gameObject().SetParent(&parent->gameObject());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    StepSeconds(0.5);
    // Passing false leaves the children out. The parent's burst count is 0, so on its own it has
    // nothing alive.
    EXPECT_FALSE(parent->IsAlive(false)) << "the parent's own burst is empty";
    EXPECT_TRUE(parent->IsAlive()) << "its child still has particles";
    // 1.1 s in all, past the child's 1 s lifetime.
    StepSeconds(0.6);
    EXPECT_FALSE(parent->IsAlive());
    parent->Play();
    parent->Stop();
    EXPECT_FALSE(child->isEmitting());
}

TEST_F(ParticleSystemTest, PlayOnAwakeTurnedOffRightAfterAddingHoldsIt) {
    auto* system = Create("Effect")->AddComponent<ParticleSystem>();
    // The object is already active, so starting inside AddComponent would come too early to see
    // this line. The flag has to be read later than that.
    system->playOnAwake = false;
    Step();
    EXPECT_FALSE(system->isPlaying());
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, SceneFileSetsEveryField) {
    auto file = WriteFile("Effect.json", R"({"objects": [{"id": 1, "name": "Effect", "components": [
        {"type": "ParticleSystem", "duration": 2, "looping": false, "playOnAwake": false,
         "startLifetime": 0.7, "startSpeed": 3, "startSize": 0.4, "startColor": "#ff8000",
         "gravityModifier": 0.5, "simulationSpace": "World", "maxParticles": 50,
         "randomSeed": 9, "emissionRate": 12, "burstCount": 30, "shape": "Sphere",
         "shapeRadius": 0.5, "shapeAngle": 10, "sizeOverLifetimeStart": 1,
         "sizeOverLifetimeEnd": 0, "colorOverLifetimeStart": [1, 1, 1, 1],
         "colorOverLifetimeEnd": [1, 1, 1, 0], "blendMode": "Additive"}]}]})");
    engine->scenes().LoadFileNow(file);
    // Loading reports problems through the log, so this stops the test before the lookups below
    // rely on the object. The message is evaluated only on failure, when there is a first error to
    // show.
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    auto* system = GameObject::Find("Effect")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(system->looping);
    EXPECT_EQ(system->simulationSpace, ParticleSpace::World);
    EXPECT_EQ(system->shape, ParticleShape::Sphere);
    EXPECT_EQ(system->blendMode, ParticleBlend::Additive);
    EXPECT_EQ(system->burstCount, 30);
    EXPECT_FLOAT_EQ(system->sizeOverLifetimeEnd, 0);
    EXPECT_FALSE(system->IsAlive());
}

}  // namespace
