// The bird flocks: spawning about the master, a lone bird's steering (the master its one
// neighbour), a bird with no neighbour at all and two at one point (no NaN either way), a flock
// that keeps together for a minute, speeds that wobble within 0 and twice the mean, and the
// scatter when a pickup on the flock's object is collected.

#include "tests/support/GameTest.h"

#include "game/level/PickupSphere.h"
#include "game/presentation/BoidMaster.h"
#include "game/presentation/BoidUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"

#include <gmock/gmock.h>

#include <cmath>

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr int kBirdLayer = 9;
constexpr int kBirdMask = 1 << kBirdLayer;

class BirdFlockTest : public testing_support::GameTest {
protected:
    // A level with a switched-off bird template and a flock of `count` birds at (0, 40, 0),
    // heading along +x, under a "Sky" object; the pickup "Star" carries the flock.
    void MakeLevel(int count, float spawnRadius = 15, int searchLayer = kBirdMask) {
        LoadSceneText(R"({"objects": [
            {"id": 1, "name": "Bird", "active": false, "layer": )" +
                      std::to_string(kBirdLayer) + R"(, "components": [{"type": "BoidUnit"}]},
            {"id": 2, "name": "Sky", "children": [
              {"id": 3, "name": "Star", "position": [0, 40, 0], "rotation": [0, 90, 0],
               "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 4.5},
                              {"type": "PickupSphere"},
                              {"type": "BoidMaster", "boidPrefab": 1, "spawnCount": )" +
                      std::to_string(count) + R"(, "spawnRadius": )" + std::to_string(spawnRadius) +
                      R"(, "searchLayer": )" + std::to_string(searchLayer) + R"(}]}]},
            {"id": 4, "name": "Lone Star", "position": [300, 40, 0],
             "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 4.5},
                            {"type": "PickupSphere"}]},
            {"id": 5, "name": "Aircraft", "components": [{"type": "SphereCollider"}]}]})");
        Step();
        master = GameObject::Find("Star")->GetComponent<BoidMaster>();
    }

    std::vector<BoidUnit*> Birds() {
        std::vector<BoidUnit*> birds;
        for (auto* unit : engine::FindObjectsOfType<BoidUnit>())
            if (unit->gameObject().activeInHierarchy()) birds.push_back(unit);
        return birds;
    }
    // A bird placed by hand, heading `heading` (Euler degrees).
    BoidUnit* BirdAt(const Vector3& position, const Vector3& heading) {
        GameObject* bird = master->Spawn(position);
        bird->transform().SetRotation(engine::Euler(heading));
        return bird->GetComponent<BoidUnit>();
    }
    static bool Finite(const engine::Transform& pose) {
        Vector3 p = pose.position();
        engine::Quaternion r = pose.rotation();
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
               std::isfinite(r.w) && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z);
    }
    void Collect(const char* pickup) {
        GameObject::Find(pickup)->GetComponent<Skylark::PickupSphere>()->OnTriggerEnter(
            *GameObject::Find("Aircraft")->GetComponent<engine::SphereCollider>());
    }
    float Spread() {
        Vector3 centre{0, 0, 0};
        auto birds = Birds();
        for (auto* bird : birds)
            centre += bird->transform().position();
        centre /= static_cast<float>(birds.size());
        float spread = 0;
        for (auto* bird : birds)
            spread += glm::length(bird->transform().position() - centre);
        return spread / static_cast<float>(birds.size());
    }

    BoidMaster* master = nullptr;
};

TEST_F(BirdFlockTest, TheMasterSpawnsItsBirdsAroundItselfUnderItsParent) {
    MakeLevel(25);
    auto birds = Birds();
    ASSERT_EQ(birds.size(), 25u);
    engine::Transform& sky = GameObject::Find("Sky")->transform();
    for (auto* bird : birds) {
        EXPECT_EQ(bird->master.get(), master);
        EXPECT_EQ(bird->transform().parent(), &sky);
        EXPECT_LE(glm::length(bird->transform().position() - Vector3{0, 40, 0}), 15.5f);
        // Roughly along the master: a quarter of the way to a random rotation at most.
        EXPECT_LE(engine::Angle(bird->transform().rotation(), master->transform().rotation()),
                  45.5f);
    }
    EXPECT_FALSE(master->boidPrefab->activeSelf()) << "the template stays switched off";
}

TEST_F(BirdFlockTest, AMasterWithoutABirdSaysSoAndStops) {
    LoadSceneText(R"({"objects": [{"name": "Flock", "components": [{"type": "BoidMaster"}]}]})");
    Step();
    EXPECT_THAT(log.Errors(), testing::ElementsAre("BoidMaster on \"Flock\": no bird to spawn."));
    EXPECT_FALSE(GameObject::Find("Flock")->GetComponent<BoidMaster>()->enabled());
    master = GameObject::Find("Flock")->GetComponent<BoidMaster>();
    master->boidPrefab = Create("Stone");
    EXPECT_NE(master->Spawn(), nullptr);
    EXPECT_EQ(log.Errors().size(), 2u) << "a bird without a BoidUnit is reported";
}

// Alone, a bird finds only itself (n = 1): it turns toward the master's heading plus the way to
// the master, covering 1 - exp(-5 dt) of the turn in a frame.
TEST_F(BirdFlockTest, ALoneBirdSteersAlongTheMasterAndTowardIt) {
    MakeLevel(0);
    BoidUnit* bird = BirdAt({0, 40, -30}, {0, 0, 0});  // south of the master, heading north
    engine::Quaternion before = bird->transform().rotation();
    Vector3 wanted = glm::normalize(Vector3{1, 0, 0} + Vector3{0, 0, 1});
    Step();
    float dt = engine::Time::deltaTime();
    engine::Quaternion expected = engine::Slerp(
        engine::FromToRotation(engine::Vec3::forward, wanted), before, std::exp(-5 * dt));
    EXPECT_LT(engine::Angle(bird->transform().rotation(), expected), 0.01f);
    for (int frame = 0; frame < 600; ++frame) {
        Step();
        ASSERT_TRUE(Finite(bird->transform())) << frame;
    }
}

// With the search finding nothing at all (the default empty layer mask) there is nothing to
// average: the bird keeps its heading and flies on.
TEST_F(BirdFlockTest, ABirdThatFindsNoNeighbourFliesOnWithoutNaN) {
    MakeLevel(0, 15, 0);
    BoidUnit* bird = BirdAt({0, 40, -30}, {0, 0, 0});
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        ASSERT_TRUE(Finite(bird->transform())) << frame;
    }
    Vector3 position = bird->transform().position();
    EXPECT_NEAR(position.x, 0, 1e-3f);
    EXPECT_GT(position.z, -30.0f);
    EXPECT_LT(engine::Angle(bird->transform().rotation(), engine::kIdentityRotation), 0.01f);
}

TEST_F(BirdFlockTest, TwoBirdsAtOnePointSeparateWithoutNaN) {
    MakeLevel(0);
    BoidUnit* first = BirdAt({0, 40, -5}, {0, 0, 0});
    BoidUnit* second = BirdAt({0, 40, -5}, {0, 0, 0});
    EXPECT_EQ(first->GetSeparationVector(second->transform()), (Vector3{0, 0, 0}));
    float distance = 0;
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        ASSERT_TRUE(Finite(first->transform()) && Finite(second->transform())) << frame;
        distance = glm::length(first->transform().position() - second->transform().position());
    }
    EXPECT_GT(distance, 0.5f);
}

struct SeparationCase {
    float distance;
    float push;  // the vector's length, pointing away
};

TEST_F(BirdFlockTest, TheSeparationPushFallsLinearlyToNothingAtTheNeighbourDistance) {
    MakeLevel(0);
    BoidUnit* bird = BirdAt({0, 40, 0}, {0, 0, 0});
    GameObject* other = Create("Other");
    const SeparationCase cases[] = {{0.001f, 1}, {2.5f, 0.75f}, {5, 0.5f}, {10, 0}, {40, 0}};
    for (const SeparationCase& c : cases) {
        other->transform().SetPosition({c.distance, 40, 0});
        Vector3 push = bird->GetSeparationVector(other->transform());
        EXPECT_NEAR(glm::length(push), c.push, 1e-3f) << c.distance;
        if (c.push > 0) {
            EXPECT_LT(push.x, 0) << "away from the neighbour";
        }
    }
}

// A flock of thirty keeps about its master for a minute of game time, none lost and none NaN,
// each bird's speed wobbling within 0 and twice the mean and never jumping from frame to frame.
TEST_F(BirdFlockTest, AFlockStaysTogetherAroundItsMasterForAMinute) {
    MakeLevel(30);
    auto birds = Birds();
    std::vector<float> lastSpeed(birds.size(), -1);
    float slowest = 1e9f, fastest = 0, largestChange = 0, farthest = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Step();
        for (size_t i = 0; i < birds.size(); ++i) {
            const engine::Transform& pose = birds[i]->transform();
            ASSERT_TRUE(Finite(pose)) << frame;
            farthest = std::max(farthest, glm::length(pose.position() - Vector3{0, 40, 0}));
            float speed = birds[i]->currentSpeed();
            slowest = std::min(slowest, speed);
            fastest = std::max(fastest, speed);
            if (lastSpeed[i] >= 0)
                largestChange = std::max(largestChange, std::abs(speed - lastSpeed[i]));
            lastSpeed[i] = speed;
        }
    }
    EXPECT_LT(farthest, 60.0f);
    EXPECT_GE(slowest, 0.0f);
    EXPECT_LE(fastest, 20.0f);
    EXPECT_LT(slowest, 6.0f) << "the speed swings widely";
    EXPECT_GT(fastest, 14.0f);
    EXPECT_LT(largestChange, 1.0f) << "the speed jitters";
}

TEST_F(BirdFlockTest, CollectingThePickupUnderTheFlockScattersItAndOneElsewhereDoesNot) {
    MakeLevel(30);
    StepSeconds(10);
    Collect("Lone Star");
    EXPECT_EQ(master->neighborDistance, 10);
    float gathered = Spread();
    Collect("Star");
    EXPECT_EQ(master->neighborDistance, 250);
    StepSeconds(10);
    EXPECT_GT(Spread(), 2 * gathered);
    for (auto* bird : Birds())
        EXPECT_TRUE(Finite(bird->transform()));
}

}  // namespace
