#include "engine/render/art/ProceduralTextures.h"

#include "engine/core/Math.h"

#include <cmath>

namespace engine {

namespace {

// A repeatable pseudo-random value in 0..1 for a lattice point.
float LatticeValue(int x, int z, uint32_t seed, int period) {
    if (period > 0) {
        x = (x % period + period) % period;
        z = (z % period + period) % period;
    }
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u ^
                 seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// A whole float as a lattice index. Past 2^24 a float holds no fraction to blend, so the
// lattice repeats there: no coordinate, however far out, reaches an integer conversion it
// overflows, and every nearer one keeps its own cell.
int LatticeCell(float whole) {
    constexpr double kRepeat = 16777216.0;  // 2^24
    return static_cast<int>(std::fmod(static_cast<double>(whole), kRepeat));
}

// Brightness 0..1 of the pattern at (u, v) in 0..1 across the tile.
float Brightness(ProceduralTexture pattern, float u, float v) {
    switch (pattern) {
        case ProceduralTexture::None:
            return 1.0f;
        case ProceduralTexture::Checker:
            return ((u < 0.5f) != (v < 0.5f)) ? 0.55f : 1.0f;
        case ProceduralTexture::Noise: {
            float coarse = ValueNoise(u * 4, v * 4, 7, 4), fine = ValueNoise(u * 16, v * 16, 7, 16);
            return 0.62f + 0.26f * coarse + 0.12f * fine;
        }
        case ProceduralTexture::Stripes:
            return std::fmod(u * 4, 1.0f) < 0.5f ? 1.0f : 0.7f;
        case ProceduralTexture::Grid: {
            auto nearEdge = [](float t) { return t < 0.03f || t > 0.97f; };
            return nearEdge(u) || nearEdge(v) ? 0.35f : 1.0f;
        }
    }
    return 1.0f;
}

}  // namespace

float ValueNoise(float x, float z, uint32_t seed, int period) {
    // A coordinate with no value (NaN, an infinity) reads as the lattice's origin.
    if (!std::isfinite(x)) x = 0;
    if (!std::isfinite(z)) z = 0;
    float cellX = std::floor(x), cellZ = std::floor(z);
    float fx = Mathf::SmoothStep01(x - cellX), fz = Mathf::SmoothStep01(z - cellZ);
    int x0 = LatticeCell(cellX), z0 = LatticeCell(cellZ);
    auto at = [&](int dx, int dz) { return LatticeValue(x0 + dx, z0 + dz, seed, period); };
    return Mathf::Lerp(Mathf::Lerp(at(0, 0), at(1, 0), fx), Mathf::Lerp(at(0, 1), at(1, 1), fx),
                       fz);
}

std::vector<uint8_t> BuildProceduralTexture(ProceduralTexture pattern, int size) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            auto grey = static_cast<uint8_t>(std::lround(Brightness(pattern, u, v) * 255.0f));
            uint8_t* pixel = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            pixel[0] = pixel[1] = pixel[2] = grey;
        }
    }
    return pixels;
}

}  // namespace engine
