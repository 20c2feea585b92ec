#pragma once
// A floating pickup: a trigger volume that announces its collection once, whatever enters it,
// and scatters a bird flock kept on it or above it.

#include "game/core/EventChannel.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>

namespace Skylark {

class Collectible;

class PickupSphere : public engine::Behaviour {
public:
    using OnCollectAction = SimpleAction;
    // The neighbour distance a flock on the pickup or above it gets when the pickup is collected.
    static constexpr float kScatterNeighborDistance = 250;

    // 0 star, 1 diamond; any other type counts for completion and fuel only.
    int32_t pickup_type = 0;
    // How the pickup shows its collection; may be empty.
    engine::Ref<Collectible> collectible;

    // The type of the pickup being collected, for the collect handlers to read.
    static inline int32_t target_pickup_type = 0;
    static inline EventChannel<PickupSphere, OnCollectAction> OnCollectEvent{
        "PickupSphere.OnCollectEvent"};

    void OnTriggerEnter(engine::Collider& other) override;

    // Collected already (a pickup is collected once).
    bool activated() const { return _activated; }

    static void Reflect(engine::TypeBuilder<PickupSphere>& type);

private:
    bool _activated = false;
};

}  // namespace Skylark
