#include "game/level/PickupSphere.h"

namespace Skylark {

void PickupSphere::OnTriggerEnter(engine::Collider&) {
    if (_activated) return;
    _activated = true;
    // The type is handed over only when someone listens.
    if (OnCollectEvent.HasSubscribers()) {
        target_pickup_type = pickup_type;
        OnCollectEvent.Raise();
    }
}

void PickupSphere::Reflect(engine::TypeBuilder<PickupSphere>& type) {
    type.Field("pickup_type", &PickupSphere::pickup_type)
        .PrivateField("_activated", &PickupSphere::_activated);
}

}  // namespace Skylark
