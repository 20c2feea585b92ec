#include "engine/core/Random.h"

#include "engine/core/Engine.h"

#include <cmath>

namespace engine {

float RandomSource::Value() {
    // 24 bits, so that every value is exact in a float and 1 itself can come out.
    return static_cast<float>(generator_() >> 8) / static_cast<float>((1u << 24) - 1);
}

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint32_t span = static_cast<uint32_t>(maxExclusive - min);
    // With min 3, maxExclusive 7 and a draw of 10, this gives 3 + 10 % 4 = 5.
    return min + static_cast<int>(generator_() % span);
}

Vector3 RandomSource::InsideUnitSphere() {
    // Drawn in the cube around it until one falls inside: about two draws in three do.
    while (true) {
        Vector3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(point, point) <= 1.0f) return point;
    }
}

Quaternion RandomSource::Rotation() {
    // Three uniform numbers make a uniform unit quaternion (Shoemake's way).
    float u1 = Value(), u2 = Value() * 2 * Mathf::PI, u3 = Value() * 2 * Mathf::PI;
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return glm::normalize(
        Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

float Random::value() { return Engine::Current().random().Value(); }
float Random::Range(float min, float max) { return Engine::Current().random().Range(min, max); }
int Random::Range(int min, int maxExclusive) {
    return Engine::Current().random().Range(min, maxExclusive);
}
Vector3 Random::insideUnitSphere() { return Engine::Current().random().InsideUnitSphere(); }
Quaternion Random::rotation() { return Engine::Current().random().Rotation(); }
void Random::InitState(uint32_t seed) { Engine::Current().random().Seed(seed); }

}  // namespace engine
