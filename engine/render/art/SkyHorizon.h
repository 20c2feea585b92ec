#pragma once
// The part of a camera's view that looks above the horizon. Below it the sky is the horizon's
// colour all over, so a clear gives it there and only the part above needs the gradient drawn;
// a level camera saves the software renderers half of the sky's work. Internal to
// engine/render.

#include "engine/core/Math.h"

#include <array>

namespace engine::gl {

// A convex polygon in normalised device coordinates (-1..1), its corners in order around it.
struct ScreenPolygon {
    std::array<glm::vec2, 5> corners{};  // a line cuts one corner off a square at most
    int count = 0;                       // 0 when the whole view looks below the horizon
};

// `clipToDirection` takes a point of the far plane, (x, y, 1, 1), to a direction in the world.
ScreenPolygon PartAboveHorizon(const glm::mat4& clipToDirection);

}  // namespace engine::gl
