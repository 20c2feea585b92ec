/*
 * Keeps a shared list of the enabled point lights, joined in OnEnable and left in OnDisable, and
 * computes how a light weakens with distance.
 */
#include "engine/render/PointLight.h"

#include "engine/render/RenderTypes.h"
#include "engine/render/backend/EnabledList.h"

#include <algorithm>

namespace engine {

void PointLight::Reflect(TypeBuilder<PointLight>& type) {
    type.Field("color", &PointLight::color)
        .Field("intensity", &PointLight::intensity)
        .Field("range", &PointLight::range);
}

void PointLight::OnEnable() {
    enabledList().Add(*this);
}

void PointLight::OnDisable() {
    enabledList().Remove(*this);
}

const std::vector<PointLight*>& PointLight::allLights() {
    return enabledList().items();
}

float PointLight::Falloff(float distance) const {
    if (range <= 0) return 0;
    // The clamp must come before the squaring, or a point beyond the range would be lit again.
    // With range 10, distance 5 gives 0.75, squared to 0.5625.
    float left = std::max(1.0f - (distance * distance) / (range * range), 0.0f);
    return left * left;
}

EnabledList<PointLight>& PointLight::enabledList() {
    static EnabledList<PointLight> list("point lights", &PointLight::listSlot_);
    return list;
}

namespace {
const ComponentType<PointLight> registration(RenderTypes(), "PointLight");
}  // namespace

}  // namespace engine
