/*
 * Spawns birds as copies of a template and ties each to this master. Start calls Spawn()
 * spawnCount times; that picks a random point and hands it to Spawn(position), which copies,
 * links, parents and switches on the bird.
 */
#include "game/presentation/BoidMaster.h"

#include "game/core/GameType.h"
#include "game/presentation/BoidUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

void BoidMaster::Start() {
    if (!boidPrefab) {
        engine::Log::Error("BoidMaster on \"" + gameObject().name() + "\": no bird to spawn.");
        SetEnabled(false);
        return;
    }
    // A count of zero or less spawns nothing.
    for (int32_t i = 0; i < spawnCount; ++i)
        Spawn();
}

engine::GameObject* BoidMaster::Spawn() {
    // The random point lies within 1 of the origin, so a spawnRadius of 100 puts the bird at most
    // 100 from the master.
    return Spawn(transform().position() + engine::Random::insideUnitSphere() * spawnRadius);
}

engine::GameObject* BoidMaster::Spawn(const engine::Vector3& position) {
    if (!boidPrefab) return nullptr;
    // A quarter of the way from the master's rotation to a random one: a random rotation 80
    // degrees off turns the bird by 20.
    engine::Quaternion rotation =
        engine::Slerp(transform().rotation(), engine::Random::rotation(), 0.25f);
    engine::GameObject* bird = engine::Instantiate(*boidPrefab, position, rotation);
    if (!bird) return nullptr;
    if (auto* unit = bird->GetComponent<BoidUnit>()) {
        unit->master = this;
    } else {
        engine::Log::Error("BoidMaster on \"" + gameObject().name() + "\": the bird \"" +
                           boidPrefab->name() + "\" has no BoidUnit.");
    }
    // Birds become siblings of the master, not children, so moving the master does not carry them
    // along.
    if (engine::Transform* parent = transform().parent()) bird->transform().SetParent(parent, true);
    // The template may sit switched off in the level; its copies fly.
    bird->SetActive(true);
    return bird;
}

void BoidMaster::Reflect(engine::TypeBuilder<BoidMaster>& type) {
    type.Field("boidPrefab", &BoidMaster::boidPrefab)
        .Field("spawnCount", &BoidMaster::spawnCount)
        .Field("spawnRadius", &BoidMaster::spawnRadius)
        .Field("neighborDistance", &BoidMaster::neighborDistance)
        .Field("speed", &BoidMaster::speed)
        .Field("speedVariation", &BoidMaster::speedVariation)
        .Field("rotationCoefficient", &BoidMaster::rotationCoefficient)
        .Field("searchLayer", &BoidMaster::searchLayer);
}

namespace {
const Skylark::GameType<BoidMaster> registration("BoidMaster");
}  // namespace
