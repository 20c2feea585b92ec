/*
 * Registers the effect's single setting by name for reflection.
 */
#include "engine/render/ColorCorrection.h"

namespace engine {

void ColorCorrection::Reflect(TypeBuilder<ColorCorrection>& type) {
    type.Field("saturation", &ColorCorrection::saturation);
}

}  // namespace engine
