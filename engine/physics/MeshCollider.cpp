/*
 * Describes a triangle mesh to the physics world by lending pointers to the collider's own lists,
 * without copying them.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/PhysicsTypes.h"

namespace engine {

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& type) {
    type.Field("vertices", &MeshCollider::vertices).Field("triangles", &MeshCollider::triangles);
}

ColliderGeometry MeshCollider::geometry() const {
    ColliderGeometry shape;
    shape.kind = ColliderGeometry::Kind::Mesh;
    shape.vertices = &vertices;
    shape.triangles = &triangles;
    shape.revision = revision_;
    return shape;
}

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    // The lists keep their addresses when their contents are replaced, so the pointers in
    // geometry() look the same; only this count shows that the triangles differ.
    ++revision_;
}

namespace {
const ComponentType<MeshCollider, Collider> registration(PhysicsTypes(), "MeshCollider");
}  // namespace

}  // namespace engine
