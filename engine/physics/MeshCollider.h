#pragma once
// A static collider made of triangles, for level geometry. It never joins a rigid body: under
// one it stays a static collider that only follows its Transform (and says so on the error
// log).

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;  // in the object's axes, before its scale
    std::vector<int> triangles;     // three indices into `vertices` a triangle

    static void Reflect(TypeBuilder<MeshCollider>& type);
    ColliderGeometry geometry() const override;

    // Replaces the triangles; the physics world builds the new shape before its next step.
    // (Editing the lists in place is not noticed.)
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);

private:
    uint32_t revision_ = 0;
};

}  // namespace engine
