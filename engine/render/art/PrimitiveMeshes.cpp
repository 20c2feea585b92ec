/*
 * Generates the built-in shapes as flat-shaded triangle lists, each triangle with its own three
 * vertices, and packs float colours into bytes. BuildMeshShape turns the detail level into segment
 * and subdivision counts and hands over to one builder per shape. They all end in AddTriangle,
 * which settles winding and normal from an outward direction, so the builders can list corners in
 * either order. The solids are centred on the origin and fit a unit cube. MeshShapePieceStarts
 * depends on the block order in which BuildFlatSquare emits the plane's tiles.
 */
#include "engine/render/art/PrimitiveMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {

// Read only by the shapes IsRoundShape names. Segments add triangles in proportion, while each
// sphere subdivision multiplies them by four.
struct Detail {
    int roundSegments;  // around the Y axis of cylinders, cones and capsules
    int capsuleCapRings;
    int sphereSubdivisions;
};
// At full detail a sphere has 20 x 4 x 4 = 320 triangles and a cylinder 16 x 4 = 64; the coarse
// ones have 80 and 32.
constexpr Detail kFullDetail{16, 4, 2};
constexpr Detail kCoarseDetail{8, 2, 1};

using Triangles = std::vector<MeshVertex>;

// Adds a triangle whose winding and normal face `outward`.
void AddTriangle(Triangles& mesh, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward) {
    Vector3 normal = glm::cross(b - a, c - a);
    // Swapping two corners reverses the winding, and the normal is negated to go with the new
    // order.
    if (glm::dot(normal, outward) < 0) {
        std::swap(b, c);
        normal = -normal;
    }
    // The corners must span an area, since a zero vector cannot be normalised; BuildLathe skips
    // the triangles that collapse on the axis for this reason.
    normal = glm::normalize(normal);
    mesh.push_back({a, normal});
    mesh.push_back({b, normal});
    mesh.push_back({c, normal});
}

// For shapes that are convex around the origin: the triangle's centre points outward.
void AddConvexTriangle(Triangles& mesh, const Vector3& a, const Vector3& b, const Vector3& c) {
    // The sum is three times the centre, but only the sign of its dot product with the normal
    // counts, so there is no need to divide.
    AddTriangle(mesh, a, b, c, a + b + c);
}

// The corners go round the quad in order, and it is cut along the diagonal from a to c.
void AddQuad(Triangles& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
             const Vector3& d, const Vector3& outward) {
    AddTriangle(mesh, a, b, c, outward);
    AddTriangle(mesh, a, c, d, outward);
}

Triangles BuildBox() {
    Triangles mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-0.5f, 0.5f}) {
            Vector3 normal{0, 0, 0};
            // For axis 0 and side 0.5 the normal is (1, 0, 0), the face's centre (0.5, 0, 0), and
            // u and v reach half a unit along y and z.
            normal[axis] = side * 2;
            Vector3 u{0, 0, 0}, v{0, 0, 0};
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            Vector3 centre = normal * 0.5f;
            AddQuad(mesh, centre - u - v, centre + u - v, centre + u + v, centre - u + v, normal);
        }
    }
    return mesh;
}

// A point on the ring of `radius` at height `y`, `segment` steps around the Y axis.
Vector3 RingPoint(float radius, float y, int segment, int segments) {
    float angle = 2 * Mathf::PI * static_cast<float>(segment) / static_cast<float>(segments);
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// Turns a profile (radius, height), from the bottom to the top, around the Y axis.
Triangles BuildLathe(const std::vector<Vector2>& profile, int segments) {
    Triangles mesh;
    // Each pair of neighbouring profile points makes one band around the axis. The profile has to
    // be convex around the origin, because AddConvexTriangle takes its outward direction from
    // there.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vector2 low = profile[i], high = profile[i + 1];
        for (int s = 0; s < segments; ++s) {
            Vector3 a = RingPoint(low.x, low.y, s, segments);
            Vector3 b = RingPoint(low.x, low.y, s + 1, segments);
            Vector3 c = RingPoint(high.x, high.y, s + 1, segments);
            Vector3 d = RingPoint(high.x, high.y, s, segments);
            // At radius 0 two corners of the band's quad fall together and one of its triangles
            // has no area. Leaving it out makes the band a fan, as at a cylinder's ends or a
            // cone's tip.
            if (low.x > 0) AddConvexTriangle(mesh, a, b, c);
            if (high.x > 0) AddConvexTriangle(mesh, a, c, d);
        }
    }
    return mesh;
}

Triangles BuildCapsule(const Detail& detail) {
    const float radius = 0.25f, halfStraight = 0.25f;
    const int rings = detail.capsuleCapRings;
    std::vector<Vector2> profile;
    for (int ring = 0; ring <= rings; ++ring) {  // bottom pole up to the equator
        float angle = -Mathf::PI / 2 + (Mathf::PI / 2) * ring / rings;
        profile.push_back({radius * std::cos(angle), -halfStraight + radius * std::sin(angle)});
    }
    // The equator is in the profile twice, at heights -0.25 and 0.25, and the band between the two
    // is the capsule's straight side.
    for (int ring = 0; ring <= rings; ++ring) {  // equator up to the top pole
        float angle = (Mathf::PI / 2) * ring / rings;
        profile.push_back({radius * std::cos(angle), halfStraight + radius * std::sin(angle)});
    }
    // The cosine of a rounded quarter turn is not exactly 0, and a tiny positive radius would pass
    // BuildLathe's test and add slivers at the poles.
    profile.front().x = 0;
    profile.back().x = 0;
    return BuildLathe(profile, detail.roundSegments);
}

Triangles BuildSphere(int subdivisions) {
    // The golden ratio, which makes the twelve points the corners of a regular icosahedron.
    const float t = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Vector3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                   {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                   {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (Vector3& p : points)
        p = glm::normalize(p) * 0.5f;
    for (int level = 0; level < subdivisions; ++level) {
        // Keyed by the edge's two point indices, lower first, so the two faces that share an edge
        // get the same midpoint and no crack opens between them. Every edge is split at each
        // level, so a map serves one level only.
        std::map<std::pair<int, int>, int> midpoints;
        auto midpoint = [&](int a, int b) {
            auto key = std::minmax(a, b);
            // The size is read before the push, so it is the index the new point is about to take.
            auto [it, added] = midpoints.try_emplace(key, static_cast<int>(points.size()));
            // Normalising pushes the midpoint from the flat edge out to the sphere of radius 0.5.
            if (added) points.push_back(glm::normalize(points[a] + points[b]) * 0.5f);
            return it->second;
        };
        std::vector<std::array<int, 3>> finer;
        for (const auto& [a, b, c] : faces) {
            // Each face becomes three corner triangles and one in the middle.
            int ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            finer.insert(finer.end(), {{a, ab, ca}, {b, bc, ab}, {c, ca, bc}, {ab, bc, ca}});
        }
        faces = std::move(finer);
    }
    Triangles mesh;
    for (const auto& [a, b, c] : faces)
        AddConvexTriangle(mesh, points[a], points[b], points[c]);
    return mesh;
}

// The square from -u - v to u + v in `tiles` x `tiles` squares.
// Tiles in square blocks of `blockTiles` a side, each block's together, row by row of blocks.
Triangles BuildFlatSquare(const Vector3& u, const Vector3& v, const Vector3& normal, int tiles,
                          int blockTiles) {
    Triangles mesh;
    // Takes 0..tiles to -1..1: with 4 tiles, step 1 lies at -0.5 and step 4 at 1. Working from
    // whole steps gives neighbouring tiles exactly the same corners.
    auto corner = [&](int i, int j) {
        return u * (2.0f * static_cast<float>(i) / static_cast<float>(tiles) - 1.0f) +
               v * (2.0f * static_cast<float>(j) / static_cast<float>(tiles) - 1.0f);
    };
    // The outer loops walk the blocks and the inner ones the tiles of a block, which keeps each
    // block's vertices in one run. The std::min calls cut the last blocks short when the tiles do
    // not divide evenly.
    for (int blockJ = 0; blockJ < tiles; blockJ += blockTiles)
        for (int blockI = 0; blockI < tiles; blockI += blockTiles)
            for (int j = blockJ; j < std::min(blockJ + blockTiles, tiles); ++j)
                for (int i = blockI; i < std::min(blockI + blockTiles, tiles); ++i)
                    AddQuad(mesh, corner(i, j), corner(i + 1, j), corner(i + 1, j + 1),
                            corner(i, j + 1), normal);
    return mesh;
}

// Two faces back to back, so that the disc shows from either side; back-face culling keeps
// only the one facing the camera, so they never fight over depth.
Triangles BuildDisc() {
    // The same at either detail level: 24 segments, two faces, 144 vertices.
    constexpr int kDiscSegments = 24;
    Triangles mesh;
    for (int segment = 0; segment < kDiscSegments; ++segment) {
        auto rim = [](int step) {
            float angle = 2 * Mathf::PI * static_cast<float>(step) / kDiscSegments;
            return Vector3{0.5f * std::cos(angle), 0, 0.5f * std::sin(angle)};
        };
        Vector3 a = rim(segment), b = rim(segment + 1);
        AddTriangle(mesh, Vec3::zero, a, b, Vec3::up);
        AddTriangle(mesh, Vec3::zero, a, b, -Vec3::up);
    }
    return mesh;
}

}  // namespace

Color32 Color32::From(const Color& color) {
    auto byte = [](float value) {
        // Clamping first keeps the result within a byte, and rounding sends 0.5 (127.5) to 128.
        return static_cast<uint8_t>(std::lround(Mathf::Clamp01(value) * 255.0f));
    };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

std::vector<MeshVertex> BuildMeshShape(MeshShape shape, MeshDetail level) {
    const Detail& detail = level == MeshDetail::Coarse ? kCoarseDetail : kFullDetail;
    switch (shape) {
        case MeshShape::Box:
            return BuildBox();
        case MeshShape::Sphere:
            return BuildSphere(detail.sphereSubdivisions);
        case MeshShape::Cylinder:
            // The profile runs from the axis to the rim, up the side and back to the axis, so the
            // lathe closes both ends.
            return BuildLathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}},
                              detail.roundSegments);
        case MeshShape::Cone:
            return BuildLathe({{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, detail.roundSegments);
        case MeshShape::Capsule:
            return BuildCapsule(detail);
        case MeshShape::Plane:
            return BuildFlatSquare({0.5f, 0, 0}, {0, 0, 0.5f}, Vec3::up, kPlaneTiles,
                                   kPlanePieceTiles);
        case MeshShape::Quad:
            return BuildFlatSquare({0.5f, 0, 0}, {0, 0.5f, 0}, -Vec3::forward, 1, 1);
        case MeshShape::Disc:
            return BuildDisc();
    }
    // Reached only by a value outside the enum, which gives an empty list.
    return {};
}

// Six vertices a tile, in the order BuildFlatSquare emits them: 4 tiles a side in blocks of 2
// would make pieces of 24 vertices starting at 24, 48 and 72. The first piece's start at 0 is left
// out, as Mesh expects.
std::vector<int> MeshShapePieceStarts(MeshShape shape) {
    if (shape != MeshShape::Plane) return {};
    constexpr int kPieceVertices = kPlanePieceTiles * kPlanePieceTiles * 6;
    constexpr int kPieces = (kPlaneTiles / kPlanePieceTiles) * (kPlaneTiles / kPlanePieceTiles);
    // With a remainder the edge blocks would be smaller, and the starts would no longer be
    // multiples of one piece size.
    static_assert(kPlaneTiles % kPlanePieceTiles == 0, "whole pieces");
    std::vector<int> starts;
    for (int piece = 1; piece < kPieces; ++piece)
        starts.push_back(piece * kPieceVertices);
    return starts;
}

// The shapes whose triangles differ between the detail levels. The disc is not among them, since
// its segment count is fixed.
bool IsRoundShape(MeshShape shape) {
    return shape == MeshShape::Sphere || shape == MeshShape::Cylinder || shape == MeshShape::Cone ||
           shape == MeshShape::Capsule;
}

}  // namespace engine
