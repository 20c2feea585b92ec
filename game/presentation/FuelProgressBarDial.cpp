#include "game/presentation/FuelProgressBarDial.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// The needle turns about the axis out of the screen: +90 degrees at empty, 0 at half, -90 at full.
// The images show no level of their own.
void FuelProgressBarDial::ShowLevel(float fuel) {
    if (dialHand) {
        float degrees = 90 - 180 * fuel;
        dialHand->transform().SetRotation(engine::AngleAxis(degrees, engine::Vec3::forward));
    }
    Blend(fuel);
}

void FuelProgressBarDial::Reflect(engine::TypeBuilder<FuelProgressBarDial>& type) {
    ReflectShared(type);
    type.Field("dialHand", &FuelProgressBarDial::dialHand);
}

namespace {
const Skylark::GameType<FuelProgressBarDial> registration("FuelProgressBarDial");
}  // namespace
