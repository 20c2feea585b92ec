#include "game/drone/ElisaScript.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchControls.h"

void ElisaScript::Update() {
    rotationSpeed = MovementCommanded() ? movingRotationSpeed : idleRotationSpeed;
    currentYRotation += engine::Time::deltaTime() * rotationSpeed;
    // The carrier's roll, as the z of its rotation's quaternion: under a degree either way.
    float roll = transform().rotation().z;
    for (size_t i = 0; i < elisa.size(); ++i) {
        engine::GameObject* blade = elisa[i].get();
        if (!blade) continue;
        float offset = spinDifference && i % 2 == 1 ? 90.0f : 0.0f;
        blade->transform().SetLocalRotation(
            engine::Euler(elisaAngle, currentYRotation + offset, roll));
    }
}

// Through the touch-controls layer, which the keys and the controller reach too: the rotors
// show what the drone is told by any of them.
bool ElisaScript::MovementCommanded() {
    using engine::TouchControls;
    return TouchControls::GetAxis("Vertical") != 0 || TouchControls::GetButton("Button left") ||
           TouchControls::GetButton("Button right") || TouchControls::GetButton("Button up") ||
           TouchControls::GetButton("Button down");
}

void ElisaScript::Reflect(engine::TypeBuilder<ElisaScript>& type) {
    type.Field("elisa", &ElisaScript::elisa)
        .PrivateField("currentYRotation", &ElisaScript::currentYRotation)
        .PrivateField("rotationSpeed", &ElisaScript::rotationSpeed)
        .Field("idleRotationSpeed", &ElisaScript::idleRotationSpeed)
        .Field("movingRotationSpeed", &ElisaScript::movingRotationSpeed)
        .Field("elisaAngle", &ElisaScript::elisaAngle)
        .Field("spinDifference", &ElisaScript::spinDifference);
}

namespace {
const Skylark::GameType<ElisaScript> registration("ElisaScript");
}  // namespace
