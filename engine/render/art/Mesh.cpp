/*
 * Builds triangle lists and measures them. A MeshBuilder gathers placed shapes and single
 * triangles, and Build moves them into a Mesh, whose constructor works out the bounds and pieces
 * while the vertices are at hand. FromRecipe goes the same way but keeps the recipe and drops the
 * vertices; vertices() then runs the recipe again on demand. The bounds and pieces are not
 * measured a second time, so a recipe has to give the same vertices on each run.
 */
#include "engine/render/art/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace engine {

namespace {

// Counts from 1, so 0 is never a mesh's id. Relaxed order is enough, because the ids only need to
// differ, even between threads.
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

// The count is read from vertices_, not from the parameter, which has been moved from by then.
// This relies on vertices_ being declared before vertexCount_.
Mesh::Mesh(std::vector<MeshVertex> vertices, const std::vector<int>& pieceStarts)
    : vertices_(std::move(vertices)), vertexCount_(vertices_.size()), id_(NextMeshId()) {
    // BoundsOf reads its first vertex without a check, so an empty mesh leaves here with its
    // bounds at zero.
    if (vertices_.empty()) return;
    Bounds whole = BoundsOf(0, static_cast<int>(vertices_.size()));
    boundsMin_ = whole.boundsMin;
    boundsMax_ = whole.boundsMax;
    boundsRadius_ = whole.piece.radius;
    if (pieceStarts.empty()) return;
    int first = 0;
    auto close = [&](int end) {
        if (end > first) pieces_.push_back(BoundsOf(first, end).piece);
        first = end;
    };
    // Starts that run backwards or past the end are pulled into range, and empty runs are dropped:
    // 12 vertices with starts 3, 3 and 20 give the pieces 0 to 3 and 3 to 12.
    for (int start : pieceStarts)
        close(std::clamp(start, first, static_cast<int>(vertices_.size())));
    close(static_cast<int>(vertices_.size()));
    // A single piece would only repeat the bounds of the whole mesh.
    if (pieces_.size() < 2) pieces_.clear();
}

std::shared_ptr<const Mesh> Mesh::FromRecipe(MeshRecipe recipe) {
    MeshBuilder builder;
    if (recipe) recipe(builder);
    auto mesh = std::make_shared<Mesh>(std::move(builder.vertices_), builder.pieceStarts_);
    // Has to come before LetGoOfVertices, which does nothing for a mesh without a recipe. An empty
    // recipe leaves zero vertices, which count as held, so vertices() never calls it.
    mesh->recipe_ = std::move(recipe);
    mesh->LetGoOfVertices();
    return mesh;
}

// The reference is to the member itself, so the next LetGoOfVertices empties what the caller is
// looking at.
const std::vector<MeshVertex>& Mesh::vertices() const {
    if (holdsVertices()) return vertices_;
    MeshBuilder builder;
    recipe_(builder);
    vertices_ = std::move(builder.vertices_);
    if (vertices_.size() != vertexCount_) {
        // A recipe that changed its mind would break the bounds and pieces made from it.
        vertices_.resize(vertexCount_);
    }
    return vertices_;
}

void Mesh::LetGoOfVertices() const {
    // Swapping with a temporary frees the memory; clear() would keep the capacity.
    if (recipe_) std::vector<MeshVertex>().swap(vertices_);
}

// Needs at least one vertex in the range. The sphere sits at the centre of the box, so the radius
// takes a second pass once the box is final; it encloses every vertex but is not always the
// smallest such sphere.
Mesh::Bounds Mesh::BoundsOf(int first, int end) const {
    Bounds bounds;
    bounds.boundsMin = bounds.boundsMax = vertices_[first].position;
    for (int i = first; i < end; ++i) {
        bounds.boundsMin = glm::min(bounds.boundsMin, vertices_[i].position);
        bounds.boundsMax = glm::max(bounds.boundsMax, vertices_[i].position);
    }
    bounds.piece = {first, end - first, (bounds.boundsMin + bounds.boundsMax) * 0.5f, 0};
    for (int i = first; i < end; ++i)
        bounds.piece.radius =
            std::max(bounds.piece.radius, glm::length(vertices_[i].position - bounds.piece.centre));
    return bounds;
}

const std::vector<MeshVertex>& SharedMeshShape(MeshShape shape, MeshDetail detail) {
    using Shapes = std::array<std::vector<MeshVertex>, kMeshShapeCount>;
    auto build = [](MeshDetail level) {
        Shapes built;
        for (int i = 0; i < kMeshShapeCount; ++i)
            built[i] = BuildMeshShape(static_cast<MeshShape>(i), level);
        return built;
    };
    // Both levels are built on the first call and stay for the run, so the returned references
    // never go stale. A shape outside the enum gets shape 0.
    static const Shapes full = build(MeshDetail::Full), coarse = build(MeshDetail::Coarse);
    int index = static_cast<int>(shape);
    const Shapes& shapes = detail == MeshDetail::Coarse ? coarse : full;
    return shapes[index >= 0 && index < kMeshShapeCount ? index : 0];
}

MeshBuilder& MeshBuilder::AddShape(MeshShape shape, const glm::mat4& placement, const Color& color,
                                   const Color& emissive) {
    glm::mat3 linear(placement);
    float determinant = glm::determinant(linear);
    if (determinant == 0.0f) return *this;  // flat to nothing
    // The inverse transpose keeps normals square to their faces under uneven scaling: with x
    // doubled, the normal (1, 1, 0) turns to (0.5, 1, 0) before it is normalised. The inverse
    // exists because a zero determinant has already returned.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    Color32 tint = Color32::From(color), glow = Color32::From(emissive);
    const std::vector<MeshVertex>& source = SharedMeshShape(shape, detail_);
    // Marks where this shape begins, so that the swap for mirrors leaves earlier triangles alone.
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
    // Applied from right to left: size first, along the shape's own axes, then rotation, then
    // position.
    glm::mat4 placement = glm::translate(glm::mat4(1.0f), position) *
                          glm::mat4_cast(Euler(eulerDegrees)) * glm::scale(glm::mat4(1.0f), size);
    return AddShape(shape, placement, color, emissive);
}

MeshBuilder& MeshBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                      const Color& color, const Color& emissive) {
    // The order of the corners decides which way the normal points, and its length is twice the
    // triangle's area, zero when the corners lie on a line.
    Vector3 normal = glm::cross(b - a, c - a);
    float length = glm::length(normal);
    if (length == 0.0f) return *this;  // no area, nothing to see
    normal /= length;
    Color32 tint = Color32::From(color), glow = Color32::From(emissive);
    for (const Vector3* corner : {&a, &b, &c})
        vertices_.push_back({*corner, normal, tint, glow});
    return *this;
}

// Nothing is recorded before the first vertex, as the first piece starts at 0 anyway. Two calls in
// a row record the same start twice, and Mesh drops the empty run between them.
MeshBuilder& MeshBuilder::StartPiece() {
    if (!vertices_.empty()) pieceStarts_.push_back(static_cast<int>(vertices_.size()));
    return *this;
}

std::shared_ptr<const Mesh> MeshBuilder::Build() {
    auto mesh = std::make_shared<const Mesh>(std::move(vertices_), pieceStarts_);
    // A moved-from vector has no promised contents, so it is emptied before the builder is used
    // again. The detail setting stays.
    vertices_.clear();
    pieceStarts_.clear();
    return mesh;
}

}  // namespace engine
