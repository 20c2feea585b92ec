/*
 * Each fuel value from the base Update becomes either a scale or a fill on both images, and the
 * shared Blend then sets the full one's alpha.
 */
#include "game/presentation/FuelProgressBarCircle.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void FuelProgressBarCircle::ShowLevel(float fuel) {
    if (decreaseByScaling) {
        for (engine::Image* image : {barFuelFull.get(), barFuelLow.get()})
            if (image) image->transform().SetLocalScale({fuel, fuel, 1});
    } else if (barFuelFull) {
        barFuelFull->SetFillAmount(fuel);
        // Read back from the full image rather than set from fuel, so both rings end at the same
        // place.
        if (barFuelLow) barFuelLow->SetFillAmount(barFuelFull->fillAmount());
    }
    Blend(fuel);
}

void FuelProgressBarCircle::Reflect(engine::TypeBuilder<FuelProgressBarCircle>& type) {
    ReflectShared(type);
    type.Field("decreaseByScaling", &FuelProgressBarCircle::decreaseByScaling);
}

namespace {
const Skylark::GameType<FuelProgressBarCircle> registration("FuelProgressBarCircle");
}  // namespace
