#pragma once
// The quadcopter: an arcade controller rather than a simulation of its rotors. Eight command
// flags (forward, back, left, right, up, turn left, down, turn right) decide, each physics
// step, an up force, a forward and a sideways force scaled by smoothed amplitudes in the
// drone's heading frame, a soft speed limit, a smoothed heading, and the tilt of the visible
// model toward where it goes.
//
// The flags come from the on-screen stick and buttons (and the keys and the controller behind
// the same names) each frame, or, in rectangle-button mode, from eight rectangles touched with
// up to two fingers. The body only ever turns about the vertical, so the follow camera can
// trail it in its heading frame; the model under it leans.
//
// The control law is in DroneMovementScript.cpp, the input side in DroneInput.cpp.

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Rect.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class MainManager;

class DroneMovementScript : public engine::Behaviour {
public:
    // The up force that holds a body of 98 force units' weight (10 kg at 9.8 m/s²) in the air.
    static constexpr float HOVER_FORCE = 98.0f;

    // --- The control law ---
    // Hovering with no command; the animation's "idle".
    bool idle = true;
    // Analog mode: the engine axes below give the amplitudes and the turn rate.
    bool joystick_turned_on = false;
    // The body's speed at the last step.
    float velocity = 0;
    // The visible model: turned to the heading and leaned by the tilts each step.
    engine::Ref<engine::GameObject> droneObject;
    // Speed caps approached softly: while forward or back is commanded, and while only sideways.
    int32_t maxForwardSpeed = 10;
    int32_t maxSidewaySpeed = 5;
    // Seconds of the braking to a standstill when nothing is commanded.
    float slowDownTime = 0.95f;
    // Applied upward at the end of every step; chosen each step from the flags.
    float upForce = 0;
    float forceUpHover = 450;
    float forceDownHover = -200;
    // The sideways and forward forces at full amplitude.
    float sideMovementAmount = 300;
    float movementForwardSpeed = 500;
    // The heading applied to the body (degrees, never wrapped); the camera follows it.
    float currentYRotation = 0;
    // Degrees a step while turning; the turn axis' multiplier in analog mode.
    float rotationAmount = 2.5f;
    // Smoothing times of the model's lean while moving and while coming back level.
    float tiltMovementSpeed = 0.1f;
    float tiltNoMovementSpeed = 0.3f;
    std::string left_analog_x = "Horizontal";
    std::string left_analog_y = "Vertical";
    std::string right_analog_x = "Horizontal_Right";

    // --- The input side ---
    // Gets "idle", "left_passage", "right_passage", "twirl_left", "twirl_right"; may be absent.
    engine::Ref<engine::Animator> animatedObject;
    // Rectangle-button mode: the eight rectangles are drawn and read.
    bool mobile_turned_on = false;
    // The sprite drawn for every rectangle button.
    std::string buttonTexture;

    // The constant offset of the applied heading in a scene: the sets were built with their
    // drone turned this far from the commanded heading (90 in "Office", 180 in "Supermarket").
    static float SceneHeadingOffset(std::string_view sceneName);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnGUI() override;

    static void Reflect(engine::TypeBuilder<DroneMovementScript>& type);

private:
    // --- The control law (DroneMovementScript.cpp) ---
    void ClampingSpeedValues();
    void MovementUpDown();
    void MovementLeftRight();
    void Rotation();
    void MovementForward();
    void DroneSound();
    void Input_Mobile_Sensitvity_Calculation();
    void Joystick_Input_Sensitivity_Calculation();
    // A step of a lean toward `target` while its flag moves the drone, or back to level.
    void Tilt(float& tilt, float& tiltVelocity, float target, bool moving) const;

    // --- The input side (DroneInput.cpp) ---
    void TouchCalculations();
    void CheckingIfInside();
    void RotationUpdateLoop_TrickRotation();
    void Animations();
    void ReadTouchControls();
    engine::Routine Twirl_left_Method();
    engine::Routine Twirl_right_Method();
    engine::Routine Pulse(std::string parameter);

    engine::Ref<engine::Rigidbody> ourDrone;
    engine::Ref<engine::AudioSource> droneSound;
    engine::Ref<MainManager> _hub;
    engine::Vector3 velocityToSmoothDampToZero{0, 0, 0};
    float tiltAmountSideways = 0;
    float tiltVelocitySideways = 0;
    float wantedYRotation = 0;
    float rotationYVelocity = 0;
    // The smoothed heading before the scene's offset.
    float _smoothedYRotation = 0;
    float tiltAmountForward = 0;
    float tiltVelocityForward = 0;
    float Vertical_W = 0;
    float Vertical_S = 0;
    float Horizontal_A = 0;
    float Horizontal_D = 0;
    bool W = false, S = false, A = false, D = false, I = false, J = false, K = false, L = false;

    // The rectangles, in percent of the screen from its top left: a cross of forward, back,
    // left and right on the left, and of up, turn left, down and turn right on the right.
    engine::Rect wRect{10, 55, 14, 20};
    engine::Rect sRect{10, 80, 14, 20};
    engine::Rect aRect{0, 67.5f, 14, 20};
    engine::Rect dRect{20, 67.5f, 14, 20};
    engine::Rect iRect{76, 55, 14, 20};
    engine::Rect jRect{66, 67.5f, 14, 20};
    engine::Rect kRect{76, 80, 14, 20};
    engine::Rect lRect{86, 67.5f, 14, 20};
    // The first two fingers of this step, in percent from the top left; (0, 0) for none.
    std::array<engine::Vector2, 2> PositionMoja{};
    // In rectangle-button mode: what the other controls commanded in the last frame, which the
    // rectangles add to each step (W S A D I J K L).
    std::array<bool, 8> _controlFlags{};
};
