#pragma once
// Turns the head of the head-mounted menu: by the phone's gyroscope in a headset, and on the
// desktop by the arrow keys, the d-pad or a drag, so the gaze can be brought onto the target.
// The gyroscope's rate (radians a second) is integrated over the frame's time in degrees, so
// the view turns as far at any frame rate.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class GazeLook : public engine::Behaviour {
public:
    // Keys and d-pad, degrees a second.
    float keyTurnSpeed = 60;
    // A drag across the whole screen's width turns this many degrees.
    float dragDegrees = 90;
    // The head never looks further up or down than this.
    float maxPitch = 60;

    void OnEnable() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<GazeLook>& type);

private:
    float _yaw = 0;
    float _pitch = 0;
};
