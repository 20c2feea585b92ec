/*
 * Keeps the enabled birds in a shared list that allBirds exposes, and works out a bird's wing
 * angle from the game time, its fields and an offset drawn in Awake.
 */
#include "engine/render/BirdRenderer.h"

#include "engine/core/Random.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/backend/EnabledList.h"

#include <cmath>

namespace engine {

void BirdRenderer::Reflect(TypeBuilder<BirdRenderer>& type) {
    type.Field("color", &BirdRenderer::color)
        .Field("wingspan", &BirdRenderer::wingspan)
        .Field("flapsPerSecond", &BirdRenderer::flapsPerSecond)
        .Field("flapDegrees", &BirdRenderer::flapDegrees);
}

void BirdRenderer::Awake() {
    beatOffset_ = Random::value();
}

void BirdRenderer::OnEnable() {
    enabledList().Add(*this);
}

void BirdRenderer::OnDisable() {
    enabledList().Remove(*this);
}

float BirdRenderer::FlapAngle(double time) const {
    double beats = time * flapsPerSecond + beatOffset_;
    // Only the fraction of a beat goes on to the sine, still in double, so a long game time costs
    // little precision. With 3 flaps a second, offset 0 and time 0.25, turn is 0.75 and the sine
    // -1, so 35 degrees gives -35.
    double turn = beats - std::floor(beats);
    return flapDegrees * static_cast<float>(std::sin(turn * 2 * 3.14159265358979323846));
}

const std::vector<BirdRenderer*>& BirdRenderer::allBirds() {
    return enabledList().items();
}

EnabledList<BirdRenderer>& BirdRenderer::enabledList() {
    static EnabledList<BirdRenderer> list("bird renderers", &BirdRenderer::listSlot_);
    return list;
}

namespace {
const ComponentType<BirdRenderer> registration(RenderTypes(), "BirdRenderer");
}  // namespace

}  // namespace engine
