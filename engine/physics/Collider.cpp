#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/backend/PhysicsBackend.h"

namespace engine {

void Collider::Reflect(TypeBuilder<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (record_) record_->world->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (record_) {
        if (record_->pending) record_->world->Flush();
        return record_->body ? record_->body->owner : nullptr;
    }
    return gameObject().GetComponentInParent<Rigidbody>();
}

namespace {
const ComponentType<Collider> registration(PhysicsTypes(), "Collider");
}  // namespace

}  // namespace engine
