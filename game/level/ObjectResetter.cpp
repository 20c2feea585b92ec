/*
 * Records the object's pose in Start and, when DelayedReset is called, runs a routine that puts
 * the object back there after the delay. The routine also updates the crash and life flags in
 * MainManager, stops the body and clears the trails. Start must have run before a reset lands,
 * since it supplies the pose and the body.
 */
#include "game/level/ObjectResetter.h"

#include "game/aircraft/AirplaneTrails.h"
#include "game/core/GameType.h"
#include "game/core/MainManager.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace Skylark {

void ObjectResetter::Start() {
    originalPosition = transform().position();
    originalRotation = transform().rotation();
    Rigidbody = GetComponent<engine::Rigidbody>();
}

void ObjectResetter::DelayedReset(float delay) { StartRoutine(ResetAfter(delay)); }

engine::Routine ObjectResetter::ResetAfter(float delay) {
    // With no delay the reset still waits for a later frame.
    co_await engine::WaitForSeconds(delay);
    engine::Log::Info("RESET");
    MainManager* hub = MainManager::Instance();
    hub->bCrashed = false;
    hub->bLostLife = true;
    transform().SetPosition(originalPosition);
    transform().SetRotation(originalRotation);
    if (Rigidbody) {
        // Moving the transform does not take away the body's motion; without this the aircraft
        // would leave its start point with the speed and spin of the crash.
        Rigidbody->SetVelocity({0, 0, 0});
        Rigidbody->SetAngularVelocity({0, 0, 0});
    }
    // Otherwise the trails would join the crash site to the platform with a streak.
    if (auto* trails = GetComponent<AirplaneTrails>()) trails->ClearTrails();
}

void ObjectResetter::Reflect(engine::TypeBuilder<ObjectResetter>& type) {
    type.PrivateField("originalPosition", &ObjectResetter::originalPosition)
        .PrivateField("originalRotation", &ObjectResetter::originalRotation)
        .PrivateField("Rigidbody", &ObjectResetter::Rigidbody)
        .Method("DelayedReset", &ObjectResetter::DelayedReset);
}

namespace {
const GameType<ObjectResetter> registration("ObjectResetter");
}  // namespace

}  // namespace Skylark
