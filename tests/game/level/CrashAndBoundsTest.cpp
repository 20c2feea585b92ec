// Crashes, hits and the level's bounds: lost lives, resets, sounds and screen effects.

#include "tests/support/GameTest.h"

#include "game/aircraft/AirplaneTrails.h"
#include "game/aircraft/TrailsOnTakeOff.h"
#include "game/core/MainManager.h"
#include "game/level/CrashController.h"
#include "game/level/LevelBroundsTracker.h"
#include "game/level/ObjectResetter.h"
#include "game/level/TakeOffPublisher.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/NoiseAndScratches.h"
#include "engine/render/TrailRenderer.h"

#include <gmock/gmock.h>

using namespace Skylark;
using engine::GameObject;
using engine::Vector3;
using testing::ElementsAre;

namespace {

// Drives the crash and bounds components on one hand-built aircraft and checks what they log,
// play, switch and reset. Most tests skip the physics: they call the collision and trigger
// handlers directly with made-up contacts and sensors, then step the clock to just before and just
// after a delayed effect is due. Results are read from the shared log, the hub's flags and the
// camera effects. The aircraft's place during the constructor's single frame is the home that
// later resets must bring it back to.
class CrashAndBoundsTest : public testing_support::GameTest {
protected:
    CrashAndBoundsTest() {
        hub = MainManager::Instance();
        GameObject* camera = Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        bloom = camera->AddComponent<engine::Bloom>();
        // These two values are what the bloom must return to once the flash after leaving the
        // bounds is over.
        bloom->intensity = 0.4f;
        bloom->threshold = 0.8f;
        noise = camera->AddComponent<engine::NoiseAndScratches>();
        // Starts switched off, so a test that finds it enabled knows a hit did it.
        noise->SetEnabled(false);

        aircraft = Create("Aircraft");
        aircraft->transform().SetPosition({5, 20, 30});
        body = aircraft->AddComponent<engine::Rigidbody>();
        // Without gravity the aircraft stays where a test puts it, and its velocity changes only
        // through the test or a reset. The ground impact test turns gravity back on.
        body->SetUseGravity(false);
        sound = aircraft->AddComponent<engine::AudioSource>();
        crash = aircraft->AddComponent<CrashController>();
        crash->crash = "hit";
        crash->hit = "crash";
        bounds = aircraft->AddComponent<LevelBroundsTracker>();
        bounds->levelBoundsTag = "Bounds";
        bounds->resetSound = "bounds_reset";
        aircraft->AddComponent<ObjectResetter>();
        trails = aircraft->AddComponent<AirplaneTrails>();
        fuselage = Create("Collider");
        fuselage->SetParent(aircraft, false);
        fuselage->AddComponent<engine::BoxCollider>();
        wing = Create("Wing");
        wing->SetParent(aircraft, false);
        wing->transform().SetLocalPosition({0, 1, 0});  // above the fuselage, off the ground
        wing->AddComponent<engine::BoxCollider>()->size = {4, 0.1f, 1};
        GameObject* container = Create("Trails");
        container->SetParent(aircraft, false);
        trail = container->AddComponent<engine::TrailRenderer>();
        trails->trailsContainer = container;
        // Runs one frame while the aircraft is still at (5, 20, 30), before any test moves it.
        Step(1);
    }

    // Hands the crash controller a collision without running the physics. The side decides which
    // of the aircraft's colliders counts as struck, and as the impulse lies along one axis its
    // length is exactly the number passed.
    void Knock(float impulse, GameObject* side) {
        engine::Collision collision;
        collision.gameObject = rock();
        engine::ContactPoint contact;
        contact.thisCollider = side->GetComponent<engine::Collider>();
        collision.contacts.push_back(contact);
        collision.impulse = {0, impulse, 0};
        crash->OnCollisionEnter(collision);
    }
    GameObject* rock() {
        if (!rock_) rock_ = Create("Rock");
        return rock_;
    }
    // Picks the hit, crash and reset lines out of the log in the order they were written, so a
    // test can check sequence and count at once. Only whole-line matches count.
    std::vector<std::string> Marks() {
        std::vector<std::string> marks;
        for (const auto& line : log.Lines())
            if (line == "RegisterHit" || line == "RegisterCrash" || line == "RESET")
                marks.push_back(line);
        return marks;
    }
    // Makes a new trigger volume with the given tag. Tests pass it to the tracker's enter and exit
    // handlers themselves, so its position plays no part.
    engine::Collider& Sensor(const std::string& tag) {
        GameObject* volume = Create("Sensor");
        volume->SetTag(tag);
        auto* collider = volume->AddComponent<engine::BoxCollider>();
        collider->isTrigger = true;
        return *collider;
    }

    MainManager* hub;
    engine::Bloom* bloom;
    engine::NoiseAndScratches* noise;
    GameObject* aircraft;
    engine::Rigidbody* body;
    engine::AudioSource* sound;
    CrashController* crash;
    LevelBroundsTracker* bounds;
    AirplaneTrails* trails;
    engine::TrailRenderer* trail;
    GameObject* fuselage;
    GameObject* wing;
    GameObject* rock_ = nullptr;
};

// Hit and crash are separate expectations because a crash also registers as a hit: an impulse of
// 12 gives both, 7 gives a hit alone.
struct KnockCase {
    float impulse;
    bool hit;
    bool crash;
};

TEST_F(CrashAndBoundsTest, ImpulsesAboveTheThresholdsAreHitsAndCrashes) {
    for (KnockCase c : {KnockCase{5, false, false}, KnockCase{7, true, false},
                        KnockCase{10, true, false}, KnockCase{12, true, true}}) {
        // The cases share one fixture, so the last case's lines must go or they would satisfy this
        // one.
        log.Clear();
        hub->bCrashed = false;
        Knock(c.impulse, fuselage);
        EXPECT_EQ(log.Contains("RegisterHit"), c.hit) << c.impulse;
        EXPECT_EQ(log.Contains("RegisterCrash"), c.crash) << c.impulse;
        // Outlasts both the second of camera noise and the 0.4 s wait for a reset, so nothing
        // pending reaches into the next case.
        StepSeconds(1.5);
    }
}

TEST_F(CrashAndBoundsTest, AHitPlaysItsSoundAndNoisesTheCameraForASecond) {
    Knock(7, fuselage);
    EXPECT_EQ(sound->oneShotCount(), 1);
    EXPECT_TRUE(noise->enabled());
    // The checks at 0.9 s and 1.1 s bracket the one second the noise lasts.
    StepSeconds(0.9);
    EXPECT_TRUE(noise->enabled());
    StepSeconds(0.2);
    EXPECT_FALSE(noise->enabled());
    EXPECT_FALSE(hub->bLostLife);
}

TEST_F(CrashAndBoundsTest, ACrashResetsTheAircraftFourTenthsLaterAndCostsALife) {
    // Moved away from home and set flying, so that both the return and the stop can be seen after
    // the reset.
    aircraft->transform().SetPosition({50, 3, 90});
    body->SetVelocity({10, 0, 30});
    Knock(12, fuselage);
    EXPECT_TRUE(hub->bCrashed);
    EXPECT_TRUE(hub->bReset);
    // The checks at 0.35 s and 0.45 s bracket the reset: the flags go up with the knock itself,
    // but the life is lost and the crash flag cleared only by the time RESET is logged.
    StepSeconds(0.35);
    EXPECT_THAT(Marks(), ElementsAre("RegisterHit", "RegisterCrash"));
    StepSeconds(0.1);
    EXPECT_THAT(Marks(), ElementsAre("RegisterHit", "RegisterCrash", "RESET"));
    EXPECT_FALSE(hub->bCrashed);
    EXPECT_TRUE(hub->bLostLife);
    Vector3 home = aircraft->transform().position();
    EXPECT_NEAR(home.x, 5, 1e-3);
    EXPECT_NEAR(home.z, 30, 1e-3);
    EXPECT_FLOAT_EQ(glm::length(body->velocity()), 0.0f);
}

// The trails keep running through a crash, but the jump back to the platform leaves no streak.
TEST_F(CrashAndBoundsTest, ACrashResetStartsTheTrailsAfreshAtThePlatform) {
    // Three frames ten units apart lay down a trail well away from the platform.
    for (float x : {50.0f, 60.0f, 70.0f}) {
        aircraft->transform().SetPosition({x, 3, 90});
        Step(1);
    }
    ASSERT_GE(trail->pointCount(), 2);
    Knock(12, fuselage);
    StepSeconds(0.45);
    ASSERT_TRUE(log.Contains("RESET"));
    EXPECT_TRUE(trails->trailsContainer->activeSelf());
    // A point left from before the reset would stand out: even the nearest, at (50, 3, 90), is
    // about 77 units from home.
    for (int i = 0; i < trail->pointCount(); ++i)
        EXPECT_LT(glm::distance(trail->point(i).position, Vector3(5, 20, 30)), 1.0f) << i;
}

TEST_F(CrashAndBoundsTest, ASecondCrashWhileOneIsPendingStartsNoSecondReset) {
    Knock(12, fuselage);
    // Half way through the first crash's 0.4 s wait. The second knock is still logged as a hit and
    // a crash, but the following second, long enough for a wait begun here too, brings a single
    // RESET.
    StepSeconds(0.2);
    Knock(12, fuselage);
    StepSeconds(1);
    EXPECT_THAT(Marks(), ElementsAre("RegisterHit", "RegisterCrash", "RegisterHit", "RegisterCrash",
                                     "RESET"));
}

TEST_F(CrashAndBoundsTest, KnocksOnOtherAircraftCollidersAreIgnored) {
    // An impulse of 50 is far above the 12 that crashes through the fuselage, so the silence comes
    // from which collider was struck.
    Knock(50, wing);
    EXPECT_TRUE(Marks().empty());
}

TEST_F(CrashAndBoundsTest, PassingFromOneSensorIntoAnOverlappingOneTriggersNothing) {
    engine::Collider& first = Sensor("Bounds");
    engine::Collider& second = Sensor("Bounds");
    engine::Collider& other = Sensor("Water");
    bounds->OnTriggerEnter(first);
    bounds->OnTriggerEnter(second);
    bounds->OnTriggerExit(first);
    bounds->OnTriggerEnter(other);
    bounds->OnTriggerExit(other);
    // Two entries and one exit leave one bounds sensor occupied; the wait gives a delayed reset
    // time to show itself.
    StepSeconds(3);
    EXPECT_EQ(GetField(*bounds, "_currentSensorsCount").get<int>(), 1);
    EXPECT_TRUE(Marks().empty());
}

TEST_F(CrashAndBoundsTest, LeavingTheLastSensorFlashesResetsOnceAndRestoresTheBloom) {
    engine::Collider& sensor = Sensor("Bounds");
    bounds->OnTriggerEnter(sensor);
    // Far from home on purpose, so the position check at the end proves the return.
    aircraft->transform().SetPosition({400, 80, 900});
    Step(5);  // the trail lays down points
    ASSERT_GT(trail->pointCount(), 0);
    // The count falls to zero here. The sound, the hidden trails and the emptied trail follow
    // within this call, while the reset itself waits for the flash.
    bounds->OnTriggerExit(sensor);
    EXPECT_EQ(sound->oneShotCount(), 1);
    EXPECT_FALSE(trails->trailsContainer->activeSelf());
    EXPECT_EQ(trail->pointCount(), 0);
    float peak = 0;
    // Steps one frame at a time to catch the brightest value before the reset; the limit of 300
    // frames ends the loop if no reset comes.
    for (int frame = 0; frame < 300 && !log.Contains("RESET"); ++frame) {
        Step(1);
        peak = std::max(peak, bloom->intensity);
    }
    EXPECT_GT(peak, 2.0f);
    EXPECT_LT(bloom->threshold, 0.3f);
    // Time for the bloom to fade back to 0.4 and 0.8, and for a second reset to appear if there
    // were one.
    StepSeconds(3);
    EXPECT_EQ(log.Count("RESET"), 1);
    EXPECT_FLOAT_EQ(bloom->intensity, 0.4f);
    EXPECT_FLOAT_EQ(bloom->threshold, 0.8f);
    EXPECT_NEAR(aircraft->transform().position().x, 5, 1e-3);
    EXPECT_TRUE(hub->bLostLife);
}

TEST_F(CrashAndBoundsTest, WithoutABloomTheBoundsResetIsImmediate) {
    engine::Destroy(bloom);
    // Gives the destroyed bloom a frame to go before the bounds are left.
    Step(1);
    engine::Collider& sensor = Sensor("Bounds");
    bounds->OnTriggerEnter(sensor);
    bounds->OnTriggerExit(sensor);
    Step(2);
    EXPECT_EQ(log.Count("RESET"), 1);
}

// The trails stay off from the bounds reset until the aircraft takes off again, and then start
// afresh; switched off, the component brings them back no more.
TEST_F(CrashAndBoundsTest, TheNextTakeOffAfterABoundsResetBringsTheTrailsBack) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "switched off");
        auto* comeBack = aircraft->AddComponent<TrailsOnTakeOff>();
        comeBack->SetEnabled(enabled);
        engine::Collider& sensor = Sensor("Bounds");
        bounds->OnTriggerEnter(sensor);
        bounds->OnTriggerExit(sensor);
        StepSeconds(3);
        ASSERT_TRUE(log.Contains("RESET"));
        EXPECT_FALSE(trails->trailsContainer->activeSelf());

        Create("Publisher")->AddComponent<TakeOffPublisher>();  // takes off a second later
        // The checks at 0.9 s and 1.1 s bracket the take-off, so the trails' return is tied to it
        // and not to the reset.
        StepSeconds(0.9);
        EXPECT_FALSE(trails->trailsContainer->activeSelf());
        StepSeconds(0.2);
        EXPECT_EQ(trails->trailsContainer->activeSelf(), enabled);
        EXPECT_LE(trail->pointCount(), 1);  // fresh: at most where the aircraft is now

        // Both rounds use the same aircraft. A component left over from the enabled round would
        // bring the trails back in the switched-off one, and with the trails still hidden the next
        // exit would have nothing to switch off.
        engine::Destroy(comeBack);
        engine::Destroy(GameObject::Find("Publisher"));
        trails->ActivateTrails();
        log.Clear();
        Step(1);
    }
}

// The one test here that goes through the physics. From a height of 6 at 25 units a second the
// ground is reached in about a quarter of a second, which leaves room for the 0.4 s reset wait
// within the second stepped.
TEST_F(CrashAndBoundsTest, ARealImpactOnTheGroundIsACrash) {
    GameObject* ground = Create("Ground");
    ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
    body->SetUseGravity(true);
    aircraft->transform().SetPosition({0, 6, 0});
    body->SetVelocity({0, -25, 0});
    StepSeconds(1);
    EXPECT_TRUE(log.Contains("RegisterCrash"));
    EXPECT_TRUE(log.Contains("RESET"));
}

}  // namespace
