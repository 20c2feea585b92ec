/*
 * Registers the effect with the render types and ties its three field names to the members; no
 * drawing happens here.
 */
#include "engine/render/Bloom.h"

#include "engine/render/RenderTypes.h"

namespace engine {

void Bloom::Reflect(TypeBuilder<Bloom>& type) {
    type.Field("intensity", &Bloom::intensity)
        .Field("threshold", &Bloom::threshold)
        .Field("blurIterations", &Bloom::blurIterations);
}

namespace {
const ComponentType<Bloom> registration(RenderTypes(), "Bloom");
}  // namespace

}  // namespace engine
