#include "game/level/PickupSphere.h"

#include "game/core/GameType.h"
#include "game/level/Collectible.h"
#include "game/presentation/BoidMaster.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace Skylark {

void PickupSphere::OnTriggerEnter(engine::Collider&) {
    if (_activated) return;
    _activated = true;
    // The type is handed over only when someone listens.
    if (OnCollectEvent.HasSubscribers()) {
        target_pickup_type = pickup_type;
        OnCollectEvent.Raise();
    }
    if (collectible) collectible->Collect();
    if (auto* sound = gameObject().GetComponentInParent<engine::AudioSource>()) sound->Play();
    // Birds about the pickup scatter: they now keep their distance from the whole flock.
    if (auto* flock = gameObject().GetComponentInParent<BoidMaster>())
        flock->neighborDistance = kScatterNeighborDistance;
}

void PickupSphere::Reflect(engine::TypeBuilder<PickupSphere>& type) {
    type.Field("pickup_type", &PickupSphere::pickup_type)
        .Field("collectible", &PickupSphere::collectible)
        .PrivateField("_activated", &PickupSphere::_activated);
}

namespace {
const GameType<PickupSphere> registration("PickupSphere");
}  // namespace

}  // namespace Skylark
