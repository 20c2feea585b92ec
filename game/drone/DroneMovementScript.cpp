// The drone's control law: what each physics step does with the eight command flags.

#include "game/drone/DroneMovementScript.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace {
// The up forces of the flag combinations (see MovementUpDown): a hair apart from the plain
// hover, each the weight of a tenth of a gram or so.
constexpr float kHoverMovingStraight = 98.001f;
constexpr float kHoverMovingSideways = 98.002f;
constexpr float kHoverMovingEveryWay = 98.003f;
constexpr float kHoverMovingAndTurning = 98.005f;
// The fraction of the way per second at which the speed limit and the vertical damping pull.
constexpr float kLimitRate = 5;
// The same for the flag-driven amplitudes.
constexpr float kAmplitudeRate = 10;
constexpr float kHeadingSmoothTime = 0.25f;
constexpr float kFullTilt = 20;
}  // namespace

float DroneMovementScript::SceneHeadingOffset(std::string_view sceneName) {
    if (sceneName == "Office") return 90;
    if (sceneName == "Supermarket") return 180;
    return 0;
}

void DroneMovementScript::Awake() {
    ourDrone = GetComponent<engine::Rigidbody>();
    if (!ourDrone) {
        engine::Log::Error("DroneMovementScript: \"" + gameObject().name() +
                           "\" has no Rigidbody to fly.");
        SetEnabled(false);
        return;
    }
    engine::Transform* sound = transform().Find("drone_sound");
    if (!sound) {
        engine::Log::Info("DroneMovementScript: \"" + gameObject().name() +
                          "\" has no child named \"drone_sound\"; it flies without its sound.");
        return;
    }
    droneSound = sound->gameObject().GetComponent<engine::AudioSource>();
}

// A drone scene is no level: whatever a level left in the hub (a failure, the tutorial's
// popup) must not hold the drone still here.
void DroneMovementScript::Start() {
    _hub = MainManager::Instance();
    _hub->ResetLevelFlags();
}

void DroneMovementScript::FixedUpdate() {
    if (!_hub) _hub = MainManager::Instance();
    if (_hub->bFailed) return;
    // The rectangles are read before the forces are worked out, so that what they command moves
    // the drone in this step whatever the frame rate; the other controls' command of the last
    // frame adds to it.
    if (mobile_turned_on) {
        TouchCalculations();
        CheckingIfInside();
    }
    velocity = glm::length(ourDrone->velocity());
    ClampingSpeedValues();
    MovementUpDown();
    MovementLeftRight();
    Rotation();
    MovementForward();
    DroneSound();
    if (joystick_turned_on)
        Joystick_Input_Sensitivity_Calculation();
    else
        Input_Mobile_Sensitvity_Calculation();
    ourDrone->AddRelativeForce({0, upForce, 0});
    ourDrone->SetRotation(engine::Euler(0, currentYRotation, 0));
    if (droneObject)
        droneObject->transform().SetRotation(
            engine::Euler(tiltAmountForward, currentYRotation, tiltAmountSideways));
}

// --- The control law ---

void DroneMovementScript::ClampingSpeedValues() {
    float dt = engine::Time::deltaTime();
    engine::Vector3 v = ourDrone->velocity();
    if (W || S) {
        float speed = glm::length(v);
        ourDrone->SetVelocity(engine::ClampMagnitude(
            v, engine::Mathf::Lerp(speed, static_cast<float>(maxForwardSpeed), kLimitRate * dt)));
    } else if (A || D) {
        float speed = glm::length(v);
        ourDrone->SetVelocity(engine::ClampMagnitude(
            v, engine::Mathf::Lerp(speed, static_cast<float>(maxSidewaySpeed), kLimitRate * dt)));
    } else {
        ourDrone->SetVelocity(engine::SmoothDamp(v, engine::Vec3::zero, velocityToSmoothDampToZero,
                                                 slowDownTime, dt));
    }
}

// Later rules override earlier ones; the table of what comes out is in docs/drone.md.
void DroneMovementScript::MovementUpDown() {
    bool moving = W || S || A || D;
    bool climbing = I || K;
    bool turning = J || L;
    if (moving) {
        idle = false;
        if (!climbing) {
            engine::Vector3 v = ourDrone->velocity();
            v.y = engine::Mathf::Lerp(v.y, 0, kLimitRate * engine::Time::deltaTime());
            ourDrone->SetVelocity(v);
            upForce = turning ? kHoverMovingAndTurning : kHoverMovingStraight;
        }
    }
    if ((A || D) && !(W && S)) {
        idle = false;
        upForce = kHoverMovingSideways;
    }
    if ((W || S) && (A || D)) {
        idle = false;
        if (turning) upForce = kHoverMovingEveryWay;
    }
    if (I) {
        idle = false;
        upForce = forceUpHover;
    } else if (K) {
        idle = false;
        upForce = forceDownHover;
    } else if (!moving) {
        upForce = HOVER_FORCE;
        idle = true;
    }
}

void DroneMovementScript::MovementLeftRight() {
    if (A) {
        ourDrone->AddRelativeForce(engine::Vec3::right * Horizontal_A * sideMovementAmount);
        Tilt(tiltAmountSideways, tiltVelocitySideways, -kFullTilt * Horizontal_A, true);
    }
    if (D) {
        ourDrone->AddRelativeForce(engine::Vec3::right * Horizontal_D * sideMovementAmount);
        Tilt(tiltAmountSideways, tiltVelocitySideways, -kFullTilt * Horizontal_D, true);
    }
    if (!A && !D) Tilt(tiltAmountSideways, tiltVelocitySideways, 0, false);
}

void DroneMovementScript::Rotation() {
    if (joystick_turned_on) {
        wantedYRotation += rotationAmount * engine::Input::GetAxis(right_analog_x);
    } else {
        if (J) wantedYRotation -= rotationAmount;
        if (L) wantedYRotation += rotationAmount;
    }
    // The scene's offset is added to the smoothed heading as a constant, rather than to the
    // smoothing's own state each step (where it would pile up into turns ahead of the command).
    _smoothedYRotation =
        engine::Mathf::SmoothDamp(_smoothedYRotation, wantedYRotation, rotationYVelocity,
                                  kHeadingSmoothTime, engine::Time::deltaTime());
    currentYRotation =
        _smoothedYRotation + SceneHeadingOffset(engine::SceneManager::GetActiveScene().name());
}

void DroneMovementScript::MovementForward() {
    if (W) {
        ourDrone->AddRelativeForce(engine::Vec3::forward * Vertical_W * movementForwardSpeed);
        Tilt(tiltAmountForward, tiltVelocityForward, kFullTilt * Vertical_W, true);
    }
    if (S) {
        ourDrone->AddRelativeForce(engine::Vec3::forward * Vertical_S * movementForwardSpeed);
        Tilt(tiltAmountForward, tiltVelocityForward, kFullTilt * Vertical_S, true);
    }
    if (!W && !S) Tilt(tiltAmountForward, tiltVelocityForward, 0, false);
}

void DroneMovementScript::DroneSound() {
    velocity = glm::length(ourDrone->velocity());
    if (droneSound) droneSound->SetPitch(1 + velocity / 100);
}

// The amplitudes close the fraction 10 x dt of their distance to the command each step (0.2 at
// 50 steps a second), not clamped.
void DroneMovementScript::Input_Mobile_Sensitvity_Calculation() {
    float t = kAmplitudeRate * engine::Time::deltaTime();
    Vertical_W = engine::Mathf::LerpUnclamped(Vertical_W, W ? 1.0f : 0.0f, t);
    Vertical_S = engine::Mathf::LerpUnclamped(Vertical_S, S ? -1.0f : 0.0f, t);
    Horizontal_A = engine::Mathf::LerpUnclamped(Horizontal_A, A ? -1.0f : 0.0f, t);
    Horizontal_D = engine::Mathf::LerpUnclamped(Horizontal_D, D ? 1.0f : 0.0f, t);
}

// The sticks as they are; the flags still decide whether the forces act.
void DroneMovementScript::Joystick_Input_Sensitivity_Calculation() {
    Vertical_W = Vertical_S = engine::Input::GetAxis(left_analog_y);
    Horizontal_D = Horizontal_A = engine::Input::GetAxis(left_analog_x);
}

void DroneMovementScript::Tilt(float& tilt, float& tiltVelocity, float target, bool moving) const {
    tilt = engine::Mathf::SmoothDamp(tilt, moving ? target : 0, tiltVelocity,
                                     moving ? tiltMovementSpeed : tiltNoMovementSpeed,
                                     engine::Time::deltaTime());
}

void DroneMovementScript::Reflect(engine::TypeBuilder<DroneMovementScript>& type) {
    type.Field("idle", &DroneMovementScript::idle)
        .Field("joystick_turned_on", &DroneMovementScript::joystick_turned_on)
        .PrivateField("ourDrone", &DroneMovementScript::ourDrone)
        .PrivateField("droneSound", &DroneMovementScript::droneSound)
        .Field("velocity", &DroneMovementScript::velocity)
        .Field("droneObject", &DroneMovementScript::droneObject)
        .PrivateField("velocityToSmoothDampToZero",
                      &DroneMovementScript::velocityToSmoothDampToZero)
        .Field("maxForwardSpeed", &DroneMovementScript::maxForwardSpeed)
        .Field("maxSidewaySpeed", &DroneMovementScript::maxSidewaySpeed)
        .Field("slowDownTime", &DroneMovementScript::slowDownTime)
        .Field("upForce", &DroneMovementScript::upForce)
        .Field("forceUpHover", &DroneMovementScript::forceUpHover)
        .Field("forceDownHover", &DroneMovementScript::forceDownHover)
        .Field("sideMovementAmount", &DroneMovementScript::sideMovementAmount)
        .Field("movementForwardSpeed", &DroneMovementScript::movementForwardSpeed)
        .PrivateField("tiltAmountSideways", &DroneMovementScript::tiltAmountSideways)
        .PrivateField("tiltVelocitySideways", &DroneMovementScript::tiltVelocitySideways)
        .PrivateField("wantedYRotation", &DroneMovementScript::wantedYRotation)
        .Field("currentYRotation", &DroneMovementScript::currentYRotation)
        .Field("rotationAmount", &DroneMovementScript::rotationAmount)
        .PrivateField("rotationYVelocity", &DroneMovementScript::rotationYVelocity)
        .PrivateField("tiltAmountForward", &DroneMovementScript::tiltAmountForward)
        .PrivateField("tiltVelocityForward", &DroneMovementScript::tiltVelocityForward)
        .Field("tiltMovementSpeed", &DroneMovementScript::tiltMovementSpeed)
        .Field("tiltNoMovementSpeed", &DroneMovementScript::tiltNoMovementSpeed)
        .Field("left_analog_x", &DroneMovementScript::left_analog_x)
        .Field("left_analog_y", &DroneMovementScript::left_analog_y)
        .Field("right_analog_x", &DroneMovementScript::right_analog_x)
        .PrivateField("Vertical_W", &DroneMovementScript::Vertical_W)
        .PrivateField("Vertical_S", &DroneMovementScript::Vertical_S)
        .PrivateField("Horizontal_A", &DroneMovementScript::Horizontal_A)
        .PrivateField("Horizontal_D", &DroneMovementScript::Horizontal_D)
        .PrivateField("W", &DroneMovementScript::W)
        .PrivateField("S", &DroneMovementScript::S)
        .PrivateField("A", &DroneMovementScript::A)
        .PrivateField("D", &DroneMovementScript::D)
        .PrivateField("I", &DroneMovementScript::I)
        .PrivateField("J", &DroneMovementScript::J)
        .PrivateField("K", &DroneMovementScript::K)
        .PrivateField("L", &DroneMovementScript::L)
        .Field("animatedObject", &DroneMovementScript::animatedObject)
        .Field("mobile_turned_on", &DroneMovementScript::mobile_turned_on)
        .Field("buttonTexture", &DroneMovementScript::buttonTexture)
        .PrivateField("_smoothedYRotation", &DroneMovementScript::_smoothedYRotation);
}

namespace {
const Skylark::GameType<DroneMovementScript> registration("DroneMovementScript");
}  // namespace
