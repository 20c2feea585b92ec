#include "engine/physics/SphereCollider.h"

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

}  // namespace engine
