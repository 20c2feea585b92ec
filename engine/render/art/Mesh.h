#pragma once
// Meshes built in code: flat-shaded triangle lists with a colour and a glow per vertex, shared
// by the renderers that draw them. A mesh never changes once built; building again makes a new
// one, which the renderer uploads the first time it draws it.
//
//     engine::MeshBuilder wing;
//     wing.AddShape(MeshShape::Box, {0, 0, 0}, Vec3::zero, {6, 0.1f, 1}, Color{0.9f, 0.2f, 0.2f,
//     1}); wing.AddShape(MeshShape::Cylinder, {0, 0, 1.5f}, {90, 0, 0}, {0.6f, 3, 0.6f}, white);
//     meshRenderer->sharedMesh = wing.Build();

#include "engine/core/Math.h"
#include "engine/render/art/PrimitiveMeshes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class MeshBuilder;

// Adds a mesh's shapes to a builder, the same every time it is called.
using MeshRecipe = std::function<void(MeshBuilder&)>;

// A run of a mesh's vertices that lies together, with the sphere around it: a large mesh built
// in pieces (a terrain's patches) is drawn only where a piece is in view.
struct MeshPiece {
    int first = 0;
    int count = 0;
    Vector3 centre{0, 0, 0};
    float radius = 0;
};

class Mesh {
public:
    // Three vertices per triangle, wound as the built-in shapes are (clockwise from outside).
    // `pieceStarts` lists the first vertex of each piece after the first (none: one piece).
    explicit Mesh(std::vector<MeshVertex> vertices, const std::vector<int>& pieceStarts = {});
    // A mesh that keeps its recipe rather than its vertices: they are made when asked for (by a
    // renderer uploading the mesh) and let go again once the renderer holds its own copy, so a
    // level's meshes take no memory of their own, however many renderers draw them.
    static std::shared_ptr<const Mesh> FromRecipe(MeshRecipe recipe);

    // Made again from the recipe when they were let go.
    const std::vector<MeshVertex>& vertices() const;
    size_t vertexCount() const { return vertexCount_; }
    size_t triangleCount() const { return vertexCount_ / 3; }
    // Lets go of the vertices of a mesh made from a recipe, until they are next asked for;
    // nothing for any other mesh.
    void LetGoOfVertices() const;
    bool holdsVertices() const { return vertices_.size() == vertexCount_; }
    // The box and the sphere around every vertex, in the mesh's own axes.
    const Vector3& boundsMin() const { return boundsMin_; }
    const Vector3& boundsMax() const { return boundsMax_; }
    Vector3 boundsCentre() const { return (boundsMin_ + boundsMax_) * 0.5f; }
    float boundsRadius() const { return boundsRadius_; }
    // Empty for a mesh in one piece; otherwise the pieces in order, covering every vertex.
    const std::vector<MeshPiece>& pieces() const { return pieces_; }
    // Unique for the run: what the renderer's uploaded copies are keyed by.
    uint64_t id() const { return id_; }

private:
    struct Bounds {
        Vector3 boundsMin, boundsMax;
        MeshPiece piece;
    };
    Bounds BoundsOf(int first, int end) const;

    // Main loop only, like every renderer: the vertices come and go behind a const mesh.
    mutable std::vector<MeshVertex> vertices_;
    size_t vertexCount_ = 0;
    MeshRecipe recipe_;
    Vector3 boundsMin_{0, 0, 0};
    Vector3 boundsMax_{0, 0, 0};
    float boundsRadius_ = 0;
    std::vector<MeshPiece> pieces_;
    uint64_t id_;
};

// The vertices of a built-in shape, built once for the run.
const std::vector<MeshVertex>& SharedMeshShape(MeshShape shape,
                                               MeshDetail detail = MeshDetail::Full);

// Puts built-in shapes and single triangles together into one mesh, so that a composite model
// (an aircraft, a rock pile) is drawn in one go.
class MeshBuilder {
public:
    // The round shapes added are cut as `detail` says, until told otherwise.
    explicit MeshBuilder(MeshDetail detail = MeshDetail::Full) : detail_(detail) {}
    MeshBuilder& UseDetail(MeshDetail detail) {
        detail_ = detail;
        return *this;
    }

    // A built-in shape mapped by `placement` (its unit cube into the model's axes), coloured
    // `color` and glowing `emissive`. A mirroring placement keeps the faces turned outward.
    MeshBuilder& AddShape(MeshShape shape, const glm::mat4& placement, const Color& color,
                          const Color& emissive = Color{0, 0, 0, 1});
    // The same placed by position, Euler angles in degrees (z, then x, then y) and size.
    MeshBuilder& AddShape(MeshShape shape, const Vector3& position, const Vector3& eulerDegrees,
                          const Vector3& size, const Color& color,
                          const Color& emissive = Color{0, 0, 0, 1});
    // One flat triangle; the corners turn clockwise as seen from the side it shows.
    MeshBuilder& AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                             const Color& color, const Color& emissive = Color{0, 0, 0, 1});

    // What is added from here on makes a new piece of the mesh (see MeshPiece).
    MeshBuilder& StartPiece();

    size_t vertexCount() const { return vertices_.size(); }
    // The mesh of everything added so far; the builder is empty afterwards.
    std::shared_ptr<const Mesh> Build();

private:
    friend class Mesh;

    MeshDetail detail_;
    std::vector<MeshVertex> vertices_;
    std::vector<int> pieceStarts_;
};

}  // namespace engine
