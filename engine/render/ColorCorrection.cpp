/*
 * Registers the effect with the render types and ties the name saturation to its member; no
 * drawing happens here.
 */
#include "engine/render/ColorCorrection.h"

#include "engine/render/RenderTypes.h"

namespace engine {

void ColorCorrection::Reflect(TypeBuilder<ColorCorrection>& type) {
    type.Field("saturation", &ColorCorrection::saturation);
}

namespace {
const ComponentType<ColorCorrection> registration(RenderTypes(), "ColorCorrection");
}  // namespace

}  // namespace engine
