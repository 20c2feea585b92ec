#pragma once
// The drone's follow camera: trails the drone (found by its tag "Player" 0.1 s after the camera
// starts) at a fixed offset in its heading frame, looking 14 degrees down along its heading.
// The scroll wheel zooms (forward comes closer and lower, with no limit), the mouse adds a free
// look when allowed, and on a camera whose name holds "VR" the device's gyroscope turns a child
// rig (the stereo pair) as the head turns.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class DroneMovementScript;

class CameraScript : public engine::Behaviour {
public:
    static constexpr float LOOK_DOWN = 14;

    // In the drone's frame: 2 up and 4 behind.
    engine::Vector3 positionBehindDrone{0, 2, -4};
    float cameraFollowPositionTime = 0.1f;
    // The rig the gyroscope's look turns, in a VR camera.
    engine::Ref<engine::GameObject> VR_rotator;
    bool freeMouseMovement = false;
    // Degrees a second per unit of the mouse axes.
    float mouseSensitvity = 100;
    float mouseFollowTime = 0.2f;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // Run once, 0.1 s after the start: finds the drone and switches the gyroscope on.
    void DoStart();

    static void Reflect(engine::TypeBuilder<CameraScript>& type);

private:
    void FollowDroneMethod();
    void FreeMouseMovementView();
    void ScrollMath();
    void VRMovement();
    // The drone's applied heading, or its object's own when it flies without the script.
    float DroneHeading() const;

    engine::Ref<engine::GameObject> ourDrone;
    engine::Ref<DroneMovementScript> _droneScript;
    engine::Vector3 velocitiCameraFollow{0, 0, 0};
    float x_Rotation = 0;
    float y_Rotation = 0;
    float mouseXwanted = 0;
    float mouseYwanted = 0;
    float currentXPos = 0;
    float currentYPos = 0;
    float xVelocity = 0;
    float yVelocity = 0;
    float zScrollAmountSensitivity = 1.0f;
    float yScrollAmountSensitivity = -0.5f;
    float zScrollValue = 0;
    float yScrollValue = 0;
};
