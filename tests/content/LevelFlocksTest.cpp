// The bird flocks of the three levels as they ship: two or three flocks a level, one kept on a
// pickup, each near the route where a player flies past, flying for a minute without a bird
// lost or broken, and the flock on the pickup scattering when the pickup is collected.

#include "app/BuildPaths.h"
#include "tests/support/GameTest.h"

#include "game/level/PickupSphere.h"
#include "game/presentation/BoidMaster.h"
#include "game/presentation/BoidUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BirdRenderer.h"

#include <cmath>

using engine::Vector3;

namespace {

// Runs once per level name: the constructor starts the game on the shipped content, then the test
// loads the level, measures each BoidMaster against the pickups, lets the birds fly and triggers
// one pickup by hand. The masters gathered at the start are used to the end, so the bird count,
// the straying limit and the scatter check all refer to the same flocks.
class LevelFlocks : public testing_support::GameTest,
                    public ::testing::WithParamInterface<const char*> {
protected:
    LevelFlocks() : GameTest({}, app::build::ContentDir()) {}

    // The route is taken to be the pickups themselves, so this is the distance to the closest one.
    // With no pickup in the level it stays at 1e9, which fails the caller's limit of 120.
    static float DistanceToRoute(const Vector3& point) {
        float nearest = 1e9f;
        for (auto* pickup : engine::FindObjectsOfType<Skylark::PickupSphere>())
            nearest = std::min(nearest, glm::length(pickup->transform().position() - point));
        return nearest;
    }
};

TEST_P(LevelFlocks, FlyNearTheRouteForAMinuteAndScatterWhenTheirPickupIsCollected) {
    engine().scenes().LoadNow(GetParam());
    Step();
    auto masters = engine::FindObjectsOfType<BoidMaster>();
    ASSERT_GE(masters.size(), 2u);
    ASSERT_LE(masters.size(), 3u);
    BoidMaster* onPickup = nullptr;
    int spawned = 0;
    for (BoidMaster* master : masters) {
        EXPECT_LT(DistanceToRoute(master->transform().position()), 120.0f)
            << master->gameObject().name() << " is out of the player's way";
        // Summed over the flocks to give the exact number of birds expected after the minute.
        spawned += master->spawnCount;
        if (master->gameObject().GetComponentInChildren<Skylark::PickupSphere>()) onPickup = master;
    }
    // Must stop the test here, since onPickup is dereferenced below.
    ASSERT_NE(onPickup, nullptr) << "no flock on a pickup";

    StepSeconds(60, 1.0 / 30);
    auto birds = engine::FindObjectsOfType<BoidUnit>();
    EXPECT_EQ(static_cast<int>(birds.size()), spawned);
    for (BoidUnit* bird : birds) {
        ASSERT_NE(bird->GetComponent<engine::BirdRenderer>(), nullptr);
        Vector3 at = bird->transform().position();
        // Checked before the distance, so a broken position is not reported as a stray bird.
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        EXPECT_LT(glm::length(at - bird->master->transform().position()), 80.0f)
            << "a bird of " << bird->master->gameObject().name() << " strayed";
    }

    auto* aircraft =
        engine().world().CreateObject("Visitor")->AddComponent<engine::SphereCollider>();
    // Called directly, so no flight or physics contact is needed.
    onPickup->gameObject().GetComponentInChildren<Skylark::PickupSphere>()->OnTriggerEnter(
        *aircraft);
    EXPECT_EQ(onPickup->neighborDistance, Skylark::PickupSphere::kScatterNeighborDistance);
    // The scatter must stay with the one flock.
    for (BoidMaster* master : masters) {
        if (master != onPickup) EXPECT_LT(master->neighborDistance, 20.0f);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFlocks, ::testing::Values("Level1", "Level2", "Level3"));

}  // namespace
