#pragma once
// A box collider: an axis-aligned box in its object's axes.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};  // edge lengths in the object's axes, before its scale

    static void Reflect(TypeBuilder<BoxCollider>& type);
    ColliderGeometry geometry() const override;
};

}  // namespace engine
