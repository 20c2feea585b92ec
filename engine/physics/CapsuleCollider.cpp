/*
 * Exposes the capsule's measures as reflected fields and passes them on, unscaled, as a Capsule
 * geometry.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/PhysicsTypes.h"

namespace engine {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
    type.Field("radius", &CapsuleCollider::radius, rules::AtLeast(0))
        .Field("height", &CapsuleCollider::height, rules::AtLeast(0))
        .EnumField("direction", &CapsuleCollider::direction, EnumNames{{"X", "Y", "Z"}});
}

ColliderGeometry CapsuleCollider::geometry() const {
    ColliderGeometry shape;
    shape.kind = ColliderGeometry::Kind::Capsule;
    shape.radius = radius;
    shape.height = height;
    // The enum's order X, Y, Z gives 0, 1, 2, which CapsuleBounds uses as a vector index, so it
    // must not be rearranged.
    shape.direction = static_cast<int>(direction);
    return shape;
}

namespace {
const ComponentType<CapsuleCollider, Collider> registration(PhysicsTypes(), "CapsuleCollider");
}  // namespace

}  // namespace engine
