/*
 * Switches one container object on or off and clears the trail renderers beneath it; an unset
 * container makes each operation do nothing.
 */
#include "game/aircraft/AirplaneTrails.h"

#include "game/core/GameType.h"

#include "engine/render/TrailRenderer.h"

namespace Skylark {

void AirplaneTrails::ActivateTrails() {
    if (trailsContainer) trailsContainer->SetActive(true);
}

void AirplaneTrails::DeactivateTrails() {
    if (trailsContainer) trailsContainer->SetActive(false);
}

void AirplaneTrails::ClearTrails() {
    if (!trailsContainer) return;
    // Clearing leaves the container's active state as it was, so wiping the trails and hiding them
    // remain separate calls.
    for (auto* trail : trailsContainer->GetComponentsInChildren<engine::TrailRenderer>())
        trail->Clear();
}

void AirplaneTrails::Reflect(engine::TypeBuilder<AirplaneTrails>& type) {
    type.Field("trailsContainer", &AirplaneTrails::trailsContainer)
        .Method("ActivateTrails", &AirplaneTrails::ActivateTrails)
        .Method("DeactivateTrails", &AirplaneTrails::DeactivateTrails)
        .Method("ClearTrails", &AirplaneTrails::ClearTrails);
}

namespace {
const GameType<AirplaneTrails> registration("AirplaneTrails");
}  // namespace

}  // namespace Skylark
