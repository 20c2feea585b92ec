#include "engine/core/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace engine::Mathf {

namespace {

// A fixed shuffle of 0..255, twice over so that lookups never wrap: the lattice's gradients.
const std::array<uint8_t, 512>& Permutation() {
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 256> order;
        std::iota(order.begin(), order.end(), 0);
        uint32_t state = 0x9e3779b9u;
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            std::swap(order[i], order[(state >> 8) % static_cast<uint32_t>(i + 1)]);
        }
        std::array<uint8_t, 512> doubled;
        for (int i = 0; i < 512; ++i)
            doubled[i] = order[i & 255];
        return doubled;
    }();
    return table;
}

// 6t^5 - 15t^4 + 10t^3: smooth to the second derivative at the lattice, so no creases show.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// The dot product of the offset with one of eight unit gradients.
float Gradient(uint8_t hash, float x, float y) {
    constexpr float kDiagonal = 0.70710678f;
    switch (hash & 7) {
        case 0:
            return x;
        case 1:
            return -x;
        case 2:
            return y;
        case 3:
            return -y;
        case 4:
            return (x + y) * kDiagonal;
        case 5:
            return (x - y) * kDiagonal;
        case 6:
            return (-x + y) * kDiagonal;
        default:
            return (-x - y) * kDiagonal;
    }
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& p = Permutation();
    float cellX = std::floor(x), cellY = std::floor(y);
    // The permutation repeats every 256 cells; fmod keeps a cell far out (past what a 64-bit
    // integer holds) from reaching an integer conversion.
    auto wrapped = [](float cell) {
        return static_cast<int>(std::fmod(cell, 256.0f) + 256.0f) & 255;
    };
    int ix = wrapped(cellX), iy = wrapped(cellY);
    float fx = x - cellX, fy = y - cellY;
    float u = Fade(fx), v = Fade(fy);
    float n00 = Gradient(p[p[ix] + iy], fx, fy);
    float n10 = Gradient(p[p[ix + 1] + iy], fx - 1, fy);
    float n01 = Gradient(p[p[ix] + iy + 1], fx, fy - 1);
    float n11 = Gradient(p[p[ix + 1] + iy + 1], fx - 1, fy - 1);
    float noise = Mix(Mix(n00, n10, u), Mix(n01, n11, u), v);
    // Unit gradients keep the noise within +-sqrt(1/2); stretched to fill 0..1.
    float value = 0.5f + noise * 0.70710678f;
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

}  // namespace engine::Mathf
