#pragma once
// A chase camera: stays behind and above its target, turning with it smoothly.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class CameraFollow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 12;
    float height = 3.5f;
    // Seconds the camera takes to catch up with the target's position and heading.
    float positionSmoothing = 0.25f;
    float rotationSmoothing = 0.35f;
    // Where the camera looks, ahead of the target along its nose.
    float lookAhead = 6;

    void Start() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<CameraFollow>& type);

private:
    engine::Vector3 DesiredPosition() const;

    engine::Vector3 velocity_{0, 0, 0};
    engine::Vector3 flatForward_{0, 0, 1};
};
