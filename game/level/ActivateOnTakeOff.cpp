/*
 * Listens for take-off announcements only while enabled, and answers each one with a delayed call,
 * made by name, that switches on the listed objects.
 */
#include "game/level/ActivateOnTakeOff.h"

#include "game/core/GameType.h"
#include "game/level/TakeOffPublisher.h"

namespace Skylark {

void ActivateOnTakeOff::OnEnable() {
    TakeOffPublisher::OnTakeOffEvent.Subscribe({this, &ActivateOnTakeOff::OnTakeOff});
}

// Has to name the same object and method pair as OnEnable, or the subscription would outlive the
// enabled state.
void ActivateOnTakeOff::OnDisable() {
    TakeOffPublisher::OnTakeOffEvent.Unsubscribe({this, &ActivateOnTakeOff::OnTakeOff});
}

// Every announcement schedules its own pass.
void ActivateOnTakeOff::OnTakeOff() { Invoke("OnTakeOffCore", delay); }

// Invoke reaches this method through a string, and Reflect registers it under the same text, so a
// rename has to change both.
void ActivateOnTakeOff::OnTakeOffCore() {
    for (const auto& object : objectsToActivate)
        if (object) object->SetActive(true);
}

void ActivateOnTakeOff::Reflect(engine::TypeBuilder<ActivateOnTakeOff>& type) {
    type.Field("delay", &ActivateOnTakeOff::delay)
        .Field("objectsToActivate", &ActivateOnTakeOff::objectsToActivate)
        .Method("OnTakeOff", &ActivateOnTakeOff::OnTakeOff)
        .Method("OnTakeOffCore", &ActivateOnTakeOff::OnTakeOffCore);
}

namespace {
const GameType<ActivateOnTakeOff> registration("ActivateOnTakeOff");
}  // namespace

}  // namespace Skylark
