#pragma once
// One bird of a flock. Each frame it steers by the three flocking rules over the birds within
// its master's neighbour distance, the master counted as one more: away from those too close
// (separation), along their mean heading (alignment) and toward their centre (cohesion); then
// it flies forward at a speed that wobbles with smooth noise about the master's speed.

#include "game/presentation/BoidMaster.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class BoidUnit : public engine::Behaviour {
public:
    engine::Ref<BoidMaster> master;  // set at spawn

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The push away from one neighbour: its length falls from 1 beside it to 0 at the
    // neighbour distance; none from a neighbour at the very same point.
    engine::Vector3 GetSeparationVector(const engine::Transform& target) const;

    // The speed of the last frame, metres a second.
    float currentSpeed() const { return _speed; }

    static void Reflect(engine::TypeBuilder<BoidUnit>& type);

private:
    engine::Vector3 SeparationFrom(const engine::Vector3& from, const engine::Vector3& target,
                                   float reach) const;
    // Turns toward `direction` by the share of the way the rotation coefficient gives this frame.
    void SteerToward(const engine::Vector3& direction, float rotationCoefficient, float deltaTime);

    // Where on the noise this bird's speed wobbles, drawn once so that it wobbles rather than
    // jitters.
    float _noiseOffset = 0;
    float _speed = 0;
};
