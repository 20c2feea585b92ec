/*
 * Registers the component type and its two strengths as named fields; it holds no code that runs
 * each frame.
 */
#include "engine/render/NoiseAndScratches.h"

#include "engine/render/RenderTypes.h"

namespace engine {

void NoiseAndScratches::Reflect(TypeBuilder<NoiseAndScratches>& type) {
    type.Field("grainIntensity", &NoiseAndScratches::grainIntensity)
        .Field("scratchIntensity", &NoiseAndScratches::scratchIntensity);
}

namespace {
const ComponentType<NoiseAndScratches> registration(RenderTypes(), "NoiseAndScratches");
}  // namespace

}  // namespace engine
