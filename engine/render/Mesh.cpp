/*
 * Builds triangle lists on the CPU and freezes them into meshes with an id and bounds. MeshBuilder
 * appends placed shapes and loose triangles to one vertex list, taking its shapes from the tables
 * SharedMeshShape keeps, and Build moves that list into a Mesh.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <atomic>

namespace engine {

namespace {

uint64_t NextMeshId() {
    // Atomic, so meshes made on different threads still get different ids. Counting starts at 1,
    // so 0 is never handed out first.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Mesh::Mesh(std::vector<MeshVertex> vertices) : vertices_(std::move(vertices)), id_(NextMeshId()) {
    if (vertices_.empty()) return;
    // Starts from a real vertex; starting from zero would stretch the box to the origin for a mesh
    // that lies away from it.
    boundsMin_ = boundsMax_ = vertices_.front().position;
    for (const MeshVertex& vertex : vertices_) {
        boundsMin_ = glm::min(boundsMin_, vertex.position);
        boundsMax_ = glm::max(boundsMax_, vertex.position);
    }
    Vector3 centre = boundsCentre();
    // The radius reaches the farthest vertex from the box's centre, so it can be smaller than half
    // the box's diagonal.
    for (const MeshVertex& vertex : vertices_)
        boundsRadius_ = std::max(boundsRadius_, glm::length(vertex.position - centre));
}

const std::vector<MeshVertex>& SharedMeshShape(MeshShape shape, MeshDetail detail) {
    using Shapes = std::array<std::vector<MeshVertex>, kMeshShapeCount>;
    auto build = [](MeshDetail level) {
        Shapes built;
        for (int i = 0; i < kMeshShapeCount; ++i)
            built[i] = BuildMeshShape(static_cast<MeshShape>(i), level);
        return built;
    };
    // Built for both details on the first call and kept, so the returned references stay valid
    // while the program runs.
    static const Shapes full = build(MeshDetail::Full), coarse = build(MeshDetail::Coarse);
    int index = static_cast<int>(shape);
    const Shapes& shapes = detail == MeshDetail::Coarse ? coarse : full;
    // A shape out of range falls back to the first one.
    return shapes[index >= 0 && index < kMeshShapeCount ? index : 0];
}

MeshBuilder& MeshBuilder::AddShape(MeshShape shape, const glm::mat4& placement, const Color& color,
                                   const Color& emissive) {
    glm::mat3 linear(placement);
    float determinant = glm::determinant(linear);
    if (determinant == 0.0f) return *this;  // flat to nothing
    // Keeps normals perpendicular under uneven scale; a flat placement has no inverse and has
    // already returned.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    Color32 tint = Color32::From(color), glow = Color32::From(emissive);
    const std::vector<MeshVertex>& source = SharedMeshShape(shape, detail_);
    size_t first = vertices_.size();
    for (const MeshVertex& vertex : source) {
        MeshVertex placed;
        placed.position = Vector3(placement * glm::vec4(vertex.position, 1.0f));
        placed.normal = glm::normalize(normalMatrix * vertex.normal);
        placed.color = tint;
        placed.emissive = glow;
        vertices_.push_back(placed);
    }
    // A mirror turns the corners' order over; swapping two corners turns it back.
    if (determinant < 0)
        for (size_t i = first; i + 2 < vertices_.size(); i += 3)
            std::swap(vertices_[i + 1], vertices_[i + 2]);
    return *this;
}

MeshBuilder& MeshBuilder::AddShape(MeshShape shape, const Vector3& position,
                                   const Vector3& eulerDegrees, const Vector3& size,
                                   const Color& color, const Color& emissive) {
    // Applied from right to left: size first, then rotation, then position.
    glm::mat4 placement = glm::translate(glm::mat4(1.0f), position) *
                          glm::mat4_cast(Euler(eulerDegrees)) * glm::scale(glm::mat4(1.0f), size);
    return AddShape(shape, placement, color, emissive);
}

MeshBuilder& MeshBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                      const Color& color, const Color& emissive) {
    // The cross product's direction follows the order of the corners, so swapping two of them
    // flips the normal.
    Vector3 normal = glm::cross(b - a, c - a);
    float length = glm::length(normal);
    if (length == 0.0f) return *this;  // no area, nothing to see
    normal /= length;
    Color32 tint = Color32::From(color), glow = Color32::From(emissive);
    for (const Vector3* corner : {&a, &b, &c})
        vertices_.push_back({*corner, normal, tint, glow});
    return *this;
}

std::shared_ptr<const Mesh> MeshBuilder::Build() {
    auto mesh = std::make_shared<const Mesh>(std::move(vertices_));
    // A moved-from vector holds unspecified contents; clearing it lets the builder start a new
    // mesh.
    vertices_.clear();
    return mesh;
}

}  // namespace engine
