/*
 * Registers both strengths under their member names with the type builder; no drawing happens
 * here.
 */
#include "engine/render/NoiseAndScratches.h"

namespace engine {

void NoiseAndScratches::Reflect(TypeBuilder<NoiseAndScratches>& type) {
    type.Field("grainIntensity", &NoiseAndScratches::grainIntensity)
        .Field("scratchIntensity", &NoiseAndScratches::scratchIntensity);
}

}  // namespace engine
