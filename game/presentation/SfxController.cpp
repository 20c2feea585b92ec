/*
 * Turns three game events into one-shot clips. The handlers are subscribed while the component is
 * enabled and each passes its own clip name to PlayOnce, which ignores an empty one.
 */
#include "game/presentation/SfxController.h"

#include "game/core/GameType.h"
#include "game/level/FuelController.h"
#include "game/level/RevivePermissionProvider.h"

using Skylark::FuelController;
using Skylark::RevivePermissionProvider;

void SfxController::OnEnable() {
    if (!audioSource) {
        // Leaves before subscribing, so without a source no handler is ever attached by this call.
        SetEnabled(false);
        return;
    }
    FuelController::OnFuelLowEvent.Subscribe({this, &SfxController::HandleFuelLow});
    FuelController::OnFuelEmptyEvent.Subscribe({this, &SfxController::HandleFuelEmpty});
    RevivePermissionProvider::OnReviveGranted.Subscribe({this, &SfxController::HandleRevive});
}

void SfxController::OnDisable() {
    // The events are static and can outlive this object, so every subscription made in OnEnable
    // needs its match here, with the same object and method. A handler left behind would be called
    // on an object that may be gone.
    FuelController::OnFuelLowEvent.Unsubscribe({this, &SfxController::HandleFuelLow});
    FuelController::OnFuelEmptyEvent.Unsubscribe({this, &SfxController::HandleFuelEmpty});
    RevivePermissionProvider::OnReviveGranted.Unsubscribe({this, &SfxController::HandleRevive});
}

void SfxController::HandleFuelLow() {
    PlayOnce(lowFuelSound);
}

void SfxController::HandleFuelEmpty() {
    PlayOnce(levelFailSound);
}

void SfxController::HandleRevive() {
    PlayOnce(userRevivedSound);
}

// Over whatever the source is playing already.
void SfxController::PlayOnce(const std::string& clip) {
    // The source is tested again because it may have gone since OnEnable.
    if (audioSource && !clip.empty()) audioSource->PlayOneShot(clip);
}

void SfxController::Reflect(engine::TypeBuilder<SfxController>& type) {
    type.Field("audioSource", &SfxController::audioSource)
        .Field("lowFuelSound", &SfxController::lowFuelSound)
        .Field("levelFailSound", &SfxController::levelFailSound)
        .Field("userRevivedSound", &SfxController::userRevivedSound);
}

namespace {
const Skylark::GameType<SfxController> registration("SfxController");
}  // namespace
