#pragma once
// The game's random numbers: one generator per engine, seeded from the command line, so that a
// run with the same seed and input repeats itself exactly.

#include "engine/core/Math.h"

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 1) : generator_(seed) {}
    void Seed(uint32_t seed) { generator_.seed(seed); }
    // 0..1, both ends included.
    float Value();
    float Range(float min, float max);
    // min..max-1; min when the range is empty.
    int Range(int min, int maxExclusive);
    // A point inside the sphere of radius 1, every part of its volume alike.
    Vector3 InsideUnitSphere();
    // A rotation drawn from all rotations alike.
    Quaternion Rotation();

private:
    std::mt19937 generator_;
};

class Random {
public:
    static float value();
    static float Range(float min, float max);
    static int Range(int min, int maxExclusive);
    static Vector3 insideUnitSphere();
    static Quaternion rotation();
    static void InitState(uint32_t seed);
};

}  // namespace engine
