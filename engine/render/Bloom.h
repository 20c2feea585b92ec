#pragma once
// An image effect on a camera: what is brighter than `threshold` glows out over its
// surroundings. The bright part of the picture is blurred over a few steps of smaller and
// smaller copies and added back, times `intensity`. The values in the fields when the frame is
// drawn are the ones drawn, so code may fade them from frame to frame (a flash, a fade out).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Bloom : public Behaviour {
public:
    float intensity = 0.5f;  // 0 adds nothing
    // Colour level (0..1 per channel) above which a pixel glows; 0 makes everything glow.
    float threshold = 0.8f;
    // How far the glow spreads: the number of halvings it is blurred over, 1..4.
    int blurIterations = 3;

    static void Reflect(TypeBuilder<Bloom>& type);
};

}  // namespace engine
