/*
 * While enabled, answers each take-off event by activating the AirplaneTrails on the same object,
 * and does nothing if there is none.
 */
#include "game/aircraft/TrailsOnTakeOff.h"

#include "game/aircraft/AirplaneTrails.h"
#include "game/core/GameType.h"
#include "game/level/TakeOffPublisher.h"

namespace Skylark {

void TrailsOnTakeOff::OnEnable() {
    TakeOffPublisher::OnTakeOffEvent.Subscribe({this, &TrailsOnTakeOff::OnTakeOff});
}

void TrailsOnTakeOff::OnDisable() {
    TakeOffPublisher::OnTakeOffEvent.Unsubscribe({this, &TrailsOnTakeOff::OnTakeOff});
}

void TrailsOnTakeOff::OnTakeOff() {
    // Looked up at each take-off and not kept, so there is no stored reference to go stale.
    if (auto* trails = GetComponent<AirplaneTrails>()) trails->ActivateTrails();
}

void TrailsOnTakeOff::Reflect(engine::TypeBuilder<TrailsOnTakeOff>&) {}

namespace {
const GameType<TrailsOnTakeOff> registration("TrailsOnTakeOff");
}  // namespace

}  // namespace Skylark
