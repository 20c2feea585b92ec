/*
 * Exposes the sphere's radius as a field with a lower bound of 0 and describes the shape by that
 * unscaled radius alone; registration runs during static initialisation.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/PhysicsTypes.h"

namespace engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Field("radius", &SphereCollider::radius, rules::AtLeast(0));
}

ColliderGeometry SphereCollider::geometry() const {
    ColliderGeometry shape;
    shape.kind = ColliderGeometry::Kind::Sphere;
    shape.radius = radius;
    return shape;
}

namespace {
const ComponentType<SphereCollider, Collider> registration(PhysicsTypes(), "SphereCollider");
}  // namespace

}  // namespace engine
