/*
 * Turns the propeller model a little every frame, by an angle taken from the throttle of the
 * AeroplaneController on the same object.
 */
#include "game/aircraft/SimplePropellerAnimator.h"

#include "game/aircraft/AeroplaneController.h"
#include "game/core/GameType.h"

#include "engine/core/Time.h"

namespace Skylark {

void SimplePropellerAnimator::Awake() { _airplane = GetComponent<AeroplaneController>(); }

void SimplePropellerAnimator::Update() {
    if (!_airplane || !propellerModel) return;
    // Scaled by the frame's length, so the speed does not depend on the frame rate. At maxRpm
    // 2000, half throttle and a 0.02 second frame: 2000 * 0.5 * 0.02 * 60 = 1200 degrees.
    float degrees = maxRpm * _airplane->Throttle() * engine::Time::deltaTime() * RPM_TO_DPS;
    // The axis is the model's own, so the spin follows the aircraft's attitude.
    engine::Vector3 turn = rotateAroundX ? engine::Vector3{degrees, 0, 0} : engine::Vector3{0, degrees, 0};
    propellerModel->transform().Rotate(turn, engine::Space::Self);
}

void SimplePropellerAnimator::Reflect(engine::TypeBuilder<SimplePropellerAnimator>& type) {
    type.Field("propellerModel", &SimplePropellerAnimator::propellerModel)
        .Field("maxRpm", &SimplePropellerAnimator::maxRpm)
        .Field("rotateAroundX", &SimplePropellerAnimator::rotateAroundX)
        .PrivateField("_airplane", &SimplePropellerAnimator::_airplane);
}

namespace {
const GameType<SimplePropellerAnimator> registration("SimplePropellerAnimator");
}  // namespace

}  // namespace Skylark
