/*
 * Draws floats and integers from the generator_ of a RandomSource, and sends the static Random
 * calls to the one held by the current Engine, so that those share a single sequence.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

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

float Random::value() { return Engine::Current().random().Value(); }
float Random::Range(float min, float max) { return Engine::Current().random().Range(min, max); }
int Random::Range(int min, int maxExclusive) {
    return Engine::Current().random().Range(min, maxExclusive);
}
void Random::InitState(uint32_t seed) { Engine::Current().random().Seed(seed); }

}  // namespace engine
