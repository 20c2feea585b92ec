#pragma once
// The base of every collider: a shape on a scene object that touches other colliders. A collider
// moves with the nearest Rigidbody on its object or above it (its shape joins that body's,
// posed relative to the body and scaled with its object); without one it is static. A trigger
// reports OnTriggerEnter/Exit and pushes nothing.
//
// The fields may be changed at any time; the physics world takes them up before its next step.

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <vector>

namespace engine {

class Rigidbody;
struct ColliderRecord;

// The shape of a collider in its object's own axes, before the object's scale.
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule, Mesh, Terrain };
    Kind kind = Kind::Box;
    Vector3 size{1, 1, 1};  // box: edge lengths; terrain: extent along x and z (y unused)
    float radius = 0.5f;    // sphere and capsule
    float height = 2.0f;    // capsule: from end to end, both caps included
    int direction = 1;      // capsule: the axis it lies along, 0 x, 1 y, 2 z
    const std::vector<Vector3>* vertices = nullptr;  // mesh
    const std::vector<int>* triangles = nullptr;     // mesh: three vertex indices a triangle
    const std::vector<float>* heights = nullptr;  // terrain: samplesX heights a row, rows along z
    int samplesX = 0;
    int samplesZ = 0;
    uint32_t revision = 0;  // mesh and terrain: counts changes of the data behind the pointers
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center{0, 0, 0};  // offset of the shape in the object's own axes (scaled with it)
    float friction = 0.6f;    // combined with the other collider's by averaging
    float bounciness = 0.0f;  // 0 keeps nothing of the closing speed, 1 bounces back fully

    static void Reflect(TypeBuilder<Collider>& type);

    void OnEnable() override;
    void OnDisable() override;

    // The rigid body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderGeometry geometry() const = 0;
    // The box in world axes around the shape, as its object is placed, scaled and turned now.
    Bounds bounds() const;

    // The physics world's side of this collider while it is simulated (opaque outside
    // engine/physics).
    ColliderRecord* record() const { return record_; }
    void SetRecord(ColliderRecord* record) { record_ = record; }

private:
    ColliderRecord* record_ = nullptr;
};

}  // namespace engine
