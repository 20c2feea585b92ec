#pragma once
// The built-in shapes a MeshRenderer draws, built in code as flat-shaded triangle lists: every
// triangle carries its own face normal, which gives the faceted low-poly look.
//
// Each shape is centred on its object's origin and fits the unit cube (-0.5..0.5 on every axis),
// so the transform's scale is the shape's size in metres.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class MeshShape {
    Box,       // 1 x 1 x 1 cube
    Sphere,    // diameter 1, a twice-subdivided icosahedron
    Cylinder,  // diameter 1, height 1 along Y, capped
    Cone,      // base of diameter 1 at y = -0.5, tip at y = +0.5
    Capsule,   // diameter 0.5, height 1 along Y (tip to tip)
    Plane,     // 1 x 1 in XZ at y = 0, seen from above (+Y), in kPlaneTiles x kPlaneTiles squares
    Quad,      // 1 x 1 in XY at z = 0, seen from the front (-Z, facing a camera looking along +Z)
    Disc,      // diameter 1 in XZ at y = 0, seen from above and below (a propeller's blur)
};
inline constexpr int kMeshShapeCount = 8;
// A plane is a floor or a sea kilometres wide: tiled so that its faces stay short enough to be
// fogged at their corners, and laid out in pieces of kPlanePieceTiles x kPlanePieceTiles tiles
// so that only the part in view is drawn.
inline constexpr int kPlaneTiles = 32;
inline constexpr int kPlanePieceTiles = 4;

// A colour in bytes, as a vertex carries it.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
    // Each channel clamped to 0..1 and rounded.
    static Color32 From(const Color& color);
};

struct MeshVertex {
    Vector3 position;
    Vector3 normal;  // the face normal, pointing out of the shape
    // Multiplies the renderer's colour: white for the built-in shapes, baked by mesh builders.
    Color32 color{};
    // Glow of the vertex's own, added to the renderer's emissive colour (alpha unused).
    Color32 emissive{0, 0, 0, 0};
};

// How finely the round shapes are cut: the coarse cut has a quarter of the triangles, for
// models far enough away that the difference is a pixel or two.
enum class MeshDetail { Full, Coarse };

// Three vertices per triangle. Seen from outside, a triangle's corners turn clockwise in the
// engine's left-handed axes (the standard cross product of its edges points outward).
std::vector<MeshVertex> BuildMeshShape(MeshShape shape, MeshDetail detail = MeshDetail::Full);
// Whether the shape has a coarse cut that differs from the full one.
bool IsRoundShape(MeshShape shape);
// The first vertex of each piece of the shape after the first; none for a shape drawn whole.
std::vector<int> MeshShapePieceStarts(MeshShape shape);

}  // namespace engine
