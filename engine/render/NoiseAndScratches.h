#pragma once
// An image effect on a camera: old-film grain and scratches over the picture, different every
// frame, for as long as the component is enabled (a knock shakes the picture for a moment).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class NoiseAndScratches : public Behaviour {
public:
    float grainIntensity = 0.2f;    // how far the grain moves a pixel's brightness, 0..1
    float scratchIntensity = 0.5f;  // how bright the scratch lines are, 0..1

    static void Reflect(TypeBuilder<NoiseAndScratches>& type);
};

}  // namespace engine
