#pragma once
// Surface patterns made in code, chosen by name on a MeshRenderer. Each is a grey pattern that
// multiplies the surface colour, so one pattern serves every colour.

#include <cstdint>
#include <vector>

namespace engine {

enum class ProceduralTexture {
    None,     // the plain colour
    Checker,  // squares of full and darker colour, 2 x 2 to a tile
    Noise,    // soft mottling, as of grass, sand or rock
    Stripes,  // bands across the tile's first axis, as of planks or a runway
    Grid,     // thin dark lines on the tile's edges, as of tiles or panels
};
inline constexpr int kProceduralTextureCount = 5;

// The pattern as `size` x `size` RGBA pixels, rows from the top, tiling seamlessly. `None` is
// plain white.
std::vector<uint8_t> BuildProceduralTexture(ProceduralTexture pattern, int size);

// Smooth lattice noise in 0..1: a repeatable value at each whole (x, z), blended between them.
// A positive `period` wraps it every that many units, for patterns that tile.
float ValueNoise(float x, float z, uint32_t seed, int period = 0);

}  // namespace engine
