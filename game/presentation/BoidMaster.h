#pragma once
// A flock of birds about a point of the level. When it starts it spawns its birds around itself;
// each bird (BoidUnit) reads these settings every frame, so a change shows at once: collecting
// a pickup on the master's object or below it raises the neighbour distance to 250, and the
// flock scatters.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>

class BoidMaster : public engine::Behaviour {
public:
    // The bird to copy: it carries a BoidUnit, and its object sits on a layer of searchLayer.
    engine::Ref<engine::GameObject> boidPrefab;
    int32_t spawnCount = 10;
    float spawnRadius = 100;        // metres about the master where birds start
    float neighborDistance = 10;    // metres: the neighbour search and the separation's reach
    float speed = 10;               // mean metres a second
    float speedVariation = 1;       // the speed swings by this share of it (1: from 0 to twice)
    float rotationCoefficient = 5;  // per second: how fast a bird turns to where it wants to go
    int32_t searchLayer = 0;        // layer mask of the neighbours; 0 finds none

    void Start() override;

    // A bird at a random point within spawnRadius; nullptr when the template is missing.
    engine::GameObject* Spawn();
    // A bird at `position`, heading roughly along the master.
    engine::GameObject* Spawn(const engine::Vector3& position);

    static void Reflect(engine::TypeBuilder<BoidMaster>& type);
};
