/*
 * Exposes the box's edge lengths as a reflected field that allows no negative part, and passes
 * them on unscaled as a Box geometry.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsTypes.h"

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    type.Field("size", &BoxCollider::size, rules::NoPartBelow(0));
}

ColliderGeometry BoxCollider::geometry() const {
    ColliderGeometry shape;
    shape.kind = ColliderGeometry::Kind::Box;
    shape.size = size;
    return shape;
}

namespace {
const ComponentType<BoxCollider, Collider> registration(PhysicsTypes(), "BoxCollider");
}  // namespace

}  // namespace engine
