/*
 * Registers the effect's three settings by name, tying each to its own member.
 */
#include "engine/render/Bloom.h"

namespace engine {

void Bloom::Reflect(TypeBuilder<Bloom>& type) {
    type.Field("intensity", &Bloom::intensity)
        .Field("threshold", &Bloom::threshold)
        .Field("blurIterations", &Bloom::blurIterations);
}

}  // namespace engine
