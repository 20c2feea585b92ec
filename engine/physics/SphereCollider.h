#pragma once
// A sphere collider. Under a non-uniform scale its radius follows the largest axis.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    static void Reflect(TypeBuilder<SphereCollider>& type);
    ColliderGeometry geometry() const override;
};

}  // namespace engine
