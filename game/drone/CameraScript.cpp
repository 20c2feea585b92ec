/*
 * Each physics step eases the camera toward a point behind the drone, aims it along the drone's
 * heading and then reads the scroll wheel, so a scroll shifts the target from the next step on.
 * Each frame, a VR camera also gets the gyroscope's look. Both paths share the drone reference,
 * which is empty until DoStart runs; until then this code neither moves nor turns the camera,
 * though free-look and scroll totals still build up.
 */
#include "game/drone/CameraScript.h"

#include "game/core/GameType.h"
#include "game/core/Tags.h"
#include "game/drone/DroneMovementScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace {
constexpr float kFindDroneAfter = 0.1f;
}  // namespace

void CameraScript::Start() {
    Invoke("DoStart", kFindDroneAfter);
}

void CameraScript::DoStart() {
    // If no object has the tag, the reference stays empty and the camera does not follow, since
    // the search is not repeated.
    ourDrone = engine::GameObject::FindWithTag(Tags::Player);
    if (ourDrone) _droneScript = ourDrone->GetComponent<DroneMovementScript>();
    engine::Input::gyro().enabled = true;
}

void CameraScript::FixedUpdate() {
    FollowDroneMethod();
    FreeMouseMovementView();
    ScrollMath();
}

void CameraScript::Update() {
    VRMovement();
}

// --- Helpers ---

void CameraScript::FollowDroneMethod() {
    if (!ourDrone) return;
    // Scrolling by 1 in total adds -0.5 to y and 1 to z, so {0, 2, -4} becomes {0, 1.5, -3}; a
    // total of 4 puts the target on the drone itself.
    engine::Vector3 offset = positionBehindDrone + engine::Vector3{0, yScrollValue, zScrollValue};
    engine::Vector3 target = ourDrone->transform().TransformPoint(offset);
    // The velocity member carries SmoothDamp's state between steps and must not be reset here, or
    // the motion loses its smoothness.
    transform().SetPosition(engine::SmoothDamp(transform().position(), target, velocitiCameraFollow,
                                               cameraFollowPositionTime,
                                               engine::Time::deltaTime()));
}

// Moving the mouse up looks up (a negative pitch), right looks right.
void CameraScript::FreeMouseMovementView() {
    float dt = engine::Time::deltaTime();
    if (freeMouseMovement) {
        mouseXwanted -= engine::Input::GetAxis("Mouse Y") * dt * mouseSensitvity;
        mouseYwanted += engine::Input::GetAxis("Mouse X") * dt * mouseSensitvity;
        currentXPos =
            engine::Mathf::SmoothDamp(currentXPos, mouseXwanted, xVelocity, mouseFollowTime, dt);
        currentYPos =
            engine::Mathf::SmoothDamp(currentYPos, mouseYwanted, yVelocity, mouseFollowTime, dt);
        // Checked after the smoothing, so mouse movement made before the drone is found still
        // counts.
        if (!ourDrone) return;
        transform().SetRotation(engine::Euler(LOOK_DOWN, DroneHeading(), 0) *
                                engine::Euler(currentXPos, currentYPos, 0));
    } else if (ourDrone) {
        transform().SetRotation(engine::Euler(LOOK_DOWN, DroneHeading(), 0));
    }
}

// Scrolling forward brings the camera closer and lower, without bounds.
void CameraScript::ScrollMath() {
    float scroll = engine::Input::GetAxis("Mouse ScrollWheel");
    if (scroll == 0) return;
    zScrollValue += scroll * zScrollAmountSensitivity;
    yScrollValue += scroll * yScrollAmountSensitivity;
}

// The head's turn is the gyroscope's rate over the frame's time, in degrees: the same look at any
// frame rate.
void CameraScript::VRMovement() {
    if (gameObject().name().find("VR") == std::string::npos || !ourDrone) return;
    engine::Vector3 rate = engine::Input::gyro().rotationRateUnbiased;
    // Unscaled, so the head still turns the view while game time is slowed or stopped.
    float seconds = engine::Time::unscaledDeltaTime();
    // The rate is in radians a second: 0.5 over 0.02 s takes about 0.57 degrees off the total.
    x_Rotation -= rate.x * seconds * engine::Mathf::Rad2Deg;
    y_Rotation -= rate.y * seconds * engine::Mathf::Rad2Deg;
    engine::Quaternion along = engine::Euler(LOOK_DOWN, DroneHeading(), 0);
    transform().SetRotation(along);
    // Set after the camera, because turning a parent carries its children along and would disturb
    // this rotation.
    if (engine::GameObject* rig = VR_rotator.get())
        rig->transform().SetRotation(along * engine::Euler(x_Rotation, y_Rotation, 0));
}

// Callers check ourDrone first, as the fallback dereferences it.
float CameraScript::DroneHeading() const {
    if (const DroneMovementScript* drone = _droneScript.get()) return drone->currentYRotation;
    return ourDrone->transform().eulerAngles().y;
}

// DoStart is registered under the name that Start hands to Invoke, so the two must change
// together.
void CameraScript::Reflect(engine::TypeBuilder<CameraScript>& type) {
    type.PrivateField("ourDrone", &CameraScript::ourDrone)
        .PrivateField("velocitiCameraFollow", &CameraScript::velocitiCameraFollow)
        .Field("positionBehindDrone", &CameraScript::positionBehindDrone)
        .Field("cameraFollowPositionTime", &CameraScript::cameraFollowPositionTime)
        .PrivateField("x_Rotation", &CameraScript::x_Rotation)
        .PrivateField("y_Rotation", &CameraScript::y_Rotation)
        .Field("VR_rotator", &CameraScript::VR_rotator)
        .Field("freeMouseMovement", &CameraScript::freeMouseMovement)
        .PrivateField("mouseXwanted", &CameraScript::mouseXwanted)
        .PrivateField("mouseYwanted", &CameraScript::mouseYwanted)
        .Field("mouseSensitvity", &CameraScript::mouseSensitvity)
        .PrivateField("currentXPos", &CameraScript::currentXPos)
        .PrivateField("currentYPos", &CameraScript::currentYPos)
        .PrivateField("xVelocity", &CameraScript::xVelocity)
        .PrivateField("yVelocity", &CameraScript::yVelocity)
        .Field("mouseFollowTime", &CameraScript::mouseFollowTime)
        .PrivateField("zScrollAmountSensitivity", &CameraScript::zScrollAmountSensitivity)
        .PrivateField("yScrollAmountSensitivity", &CameraScript::yScrollAmountSensitivity)
        .PrivateField("zScrollValue", &CameraScript::zScrollValue)
        .PrivateField("yScrollValue", &CameraScript::yScrollValue)
        .Method("DoStart", &CameraScript::DoStart);
}

namespace {
const Skylark::GameType<CameraScript> registration("CameraScript");
}  // namespace
