#pragma once
// A capsule collider: a cylinder with a half sphere at each end, lying along one of its
// object's axes. `height` runs from end to end, caps included; a height below twice the radius
// makes a sphere.

#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { X, Y, Z };

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;

    static void Reflect(TypeBuilder<CapsuleCollider>& type);
    ColliderGeometry geometry() const override;
};

}  // namespace engine
