/*
 * Reads the virtual axes on each physics step, turns them into corrections towards a requested
 * attitude and throttle, and passes those to the flight model's Move. Alongside this, a routine
 * holds the aerodynamic effect at 0 for the soft start and then restores it. Begin and end share a
 * pending flag, which tells whether a saved value is waiting to be put back.
 */
#include "game/aircraft/AirplaneUserControl.h"

#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/ControlsPrefs.h"
#include "game/core/GameType.h"

#include "engine/core/Log.h"
#include "engine/input/VirtualInput.h"

#include <algorithm>

namespace Skylark {

namespace {
// Seconds after the start during which the aircraft flies without aerodynamic correction, so
// that it leaves the platform cleanly.
constexpr double kSoftStartSeconds = 3.0;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
}  // namespace

void AirplaneUserControl::Awake() {
    _airplane = GetComponent<AeroplaneController>();
}

void AirplaneUserControl::OnEnable() {
    // Before Start has run this does nothing, leaving the first soft start to Start.
    if (_started) BeginSoftStart();
}

void AirplaneUserControl::Start() {
    if (!_airplane) {
        engine::Log::Error("AirplaneUserControl: AeroplaneController not found.");
        SetEnabled(false);
        return;
    }
    _started = true;
    BeginSoftStart();
}

void AirplaneUserControl::FixedUpdate() {
    if (!_airplane) return;
    using engine::VirtualInput;
    float mouseY = ControlsPrefs::IsMouseEnabled() ? VirtualInput::GetAxis("Mouse Y") : 0.0f;
    float pitchSign = ControlsPrefs::IsInversePitch() ? -1.0f : 1.0f;
    // The inversion applies to the Pitch axis only; mouse movement is added with its own sign.
    float pitch = mouseY + pitchSign * VirtualInput::GetAxis("Pitch");
    float yaw = VirtualInput::GetAxis("Yaw");
    bool airBrakes = VirtualInput::GetButton("Brakes");
    // The engine always runs up unless braking.
    float throttle = airBrakes ? -1.0f : 1.0f;
    float roll = VirtualInput::GetAxis("Roll");
    AdjustInputForMobileControls(roll, pitch, throttle);
    _airplane->Move(roll, pitch, yaw, throttle, airBrakes);
}

void AirplaneUserControl::OnDisable() {
    EndSoftStart();
}

void AirplaneUserControl::AdjustInputForMobileControls(float& roll, float& pitch,
                                                       float& throttle) const {
    // A full axis asks for 80 degrees, or 1.396 rad. From level flight the difference is clamped
    // to 1; at 60 degrees of bank (1.047 rad) it has shrunk to 0.349.
    float requestedRoll = roll * (maxRollAngle * kDegreesToRadians);
    roll = std::clamp(requestedRoll - _airplane->RollAngle(), -1.0f, 1.0f);
    float requestedPitch = pitch * (maxPitchAngle * kDegreesToRadians);
    pitch = std::clamp(requestedPitch - _airplane->PitchAngle(), -1.0f, 1.0f);
    // Maps -1..1 to a target of 0..1. At throttle 0.75, running up sends 0.25 and braking sends
    // -0.75, so the change slows as the target nears.
    float requestedThrottle = throttle * 0.5f + 0.5f;
    throttle = std::clamp(requestedThrottle - _airplane->Throttle(), -1.0f, 1.0f);
}

void AirplaneUserControl::BeginSoftStart() {
    if (!_airplane) return;
    // Saved only when no soft start is pending; a restart part way would otherwise store the
    // temporary 0 and lose the aircraft's own value.
    if (!_softStartPending) aerodynamicEffect = _airplane->AerodynamicEffect();
    _softStartPending = true;
    _airplane->SetAerodynamicEffect(0);
    StopRoutine(_softStart);
    _softStart = StartRoutine(SoftStart());
}

engine::Routine AirplaneUserControl::SoftStart() {
    co_await engine::WaitForSeconds(kSoftStartSeconds);
    _softStart = 0;  // ending now: nothing to stop
    EndSoftStart();
}

// Also when the control is switched off part way, or its aircraft hidden: the routine may never
// resume then, and the aircraft would fly on with no correction at all.
void AirplaneUserControl::EndSoftStart() {
    StopRoutine(_softStart);
    _softStart = 0;
    // Makes repeated calls harmless: once restored, a later disable does not overwrite the
    // aircraft's current effect with an old saved value.
    if (!_softStartPending) return;
    _softStartPending = false;
    if (_airplane) _airplane->SetAerodynamicEffect(aerodynamicEffect);
}

void AirplaneUserControl::Reflect(engine::TypeBuilder<AirplaneUserControl>& type) {
    type.Field("maxRollAngle", &AirplaneUserControl::maxRollAngle)
        .Field("maxPitchAngle", &AirplaneUserControl::maxPitchAngle)
        .PrivateField("_airplane", &AirplaneUserControl::_airplane)
        .PrivateField("aerodynamicEffect", &AirplaneUserControl::aerodynamicEffect)
        .PrivateField("_softStartPending", &AirplaneUserControl::_softStartPending);
}

namespace {
const GameType<AirplaneUserControl> registration("AirplaneUserControl");
}  // namespace

}  // namespace Skylark
