#pragma once
// An image effect on a camera: the picture's colourfulness. At saturation 0 every pixel is its
// own grey (by perceived brightness), at 1 the colours are as drawn, above 1 they are stronger
// still. The value in the field when the frame is drawn is the one drawn.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class ColorCorrection : public Behaviour {
public:
    float saturation = 1.0f;

    static void Reflect(TypeBuilder<ColorCorrection>& type);
};

}  // namespace engine
