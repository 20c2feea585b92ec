/*
 * Turns one set of control values into motion of the rigid body, in a fixed chain of steps run by
 * Move. The steps take almost no arguments and pass results on through member fields, so their
 * order matters: the angles feed the levelling, forward speed feeds drag, lift and torque, and the
 * alignment factor must be fresh before lift and torque use it. Start has to find the body first;
 * without one, Move returns at once. Update is separate from the chain and only switches the body
 * between simulated and kinematic.
 */
#include "game/aircraft/AeroplaneController.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace Skylark {

using engine::Vector3;

namespace {
constexpr float kWheelMotorTorque = 0.18f;
// The altitude ray starts this far below the aircraft, clear of its own colliders.
constexpr float kAltitudeRayOffset = 10.0f;
const Vector3 kWorldUp{0, 1, 0};
// Compared with a squared length, so it stands for a flat forward of 1e-6. The 1e-8 noise case
// squares to 1e-16 and is caught.
constexpr float kStraightUpSquared = 1e-12f;

// Unit length, or zero for a vector too short to have a direction.
Vector3 Normalized(const Vector3& v) {
    // Unlike glm::normalize, this does not divide by a zero length. The lift direction needs that,
    // because its cross product vanishes at rest or when moving straight along the wing.
    float length = glm::length(v);
    return length > 1e-5f ? v / length : Vector3{0, 0, 0};
}
float SquaredLength(const Vector3& v) { return glm::dot(v, v); }
}  // namespace

void AeroplaneController::Start() {
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    if (!m_Rigidbody) {
        engine::Log::Error("AeroplaneController: Rigidbody not found.");
        // Disabling this behaviour does not stop other objects from calling Move, which is why
        // Move tests the body again.
        SetEnabled(false);
        return;
    }
    // The baselines are taken once, before any flight step. CalculateDrag overwrites the body's
    // values on each step, so reading them back later would compound the drag.
    m_OriginalDrag = m_Rigidbody->drag();
    m_OriginalAngularDrag = m_Rigidbody->angularDrag();
    for (engine::Transform* child : transform().children())
        for (auto* wheel : child->gameObject().GetComponentsInChildren<engine::WheelCollider>())
            wheel->motorTorque = kWheelMotorTorque;
}

void AeroplaneController::Update() {
    if (m_Rigidbody) m_Rigidbody->SetKinematic(MainManager::Instance()->bPaused);
}

void AeroplaneController::Move(float rollInput, float pitchInput, float yawInput,
                               float throttleInput, bool airBrakes) {
    if (!m_Rigidbody) return;
    rollInput_ = rollInput;
    pitchInput_ = pitchInput;
    yawInput_ = yawInput;
    throttleInput_ = throttleInput;
    airBrakes_ = airBrakes;
    float dt = engine::Time::deltaTime();

    // Clamping comes first and covers only the caller's values. What AutoLevel and the immobilized
    // state put in their place later is not clamped again.
    ClampInputs();
    CalculateRollAndPitchAngles();
    AutoLevel();
    CalculateForwardSpeed();
    ControlThrottle(dt);
    CalculateDrag();
    CaluclateAerodynamicEffect(dt);
    CalculateLinearForces();
    CalculateTorque();
    CalculateAltitude();
    LimitVelocity();
}

void AeroplaneController::ClampInputs() {
    rollInput_ = std::clamp(rollInput_, -1.0f, 1.0f);
    pitchInput_ = std::clamp(pitchInput_, -1.0f, 1.0f);
    yawInput_ = std::clamp(yawInput_, -1.0f, 1.0f);
    throttleInput_ = std::clamp(throttleInput_, -1.0f, 1.0f);
}

void AeroplaneController::CalculateRollAndPitchAngles() {
    // Both angles come from viewing level directions in the aircraft's own frame. With the nose 30
    // degrees up, the level forward appears at y = -0.5, z = 0.866, giving a pitch of -0.52 rad,
    // so nose down is positive. Its z is the length of the flat forward and stays positive, which
    // keeps pitch within a quarter turn either way.
    Vector3 flatForward = transform().forward();
    flatForward.y = 0;
    // Nose straight up or down: there is no horizon to measure against; keep the last angles.
    // "Straight" within float precision: a rotation built from -90 degrees of pitch leaves a
    // flat forward of about 1e-8, whose direction is noise.
    if (SquaredLength(flatForward) <= kStraightUpSquared) return;
    flatForward = glm::normalize(flatForward);
    Vector3 localFlatForward = transform().InverseTransformDirection(flatForward);
    pitchAngle_ = std::atan2(localFlatForward.y, localFlatForward.z);
    // Up cross forward gives the level right. It is perpendicular to the nose, so roll covers the
    // full range from -pi to pi, and a lowered right wing reads as positive.
    Vector3 flatRight = glm::cross(kWorldUp, flatForward);
    Vector3 localFlatRight = transform().InverseTransformDirection(flatRight);
    rollAngle_ = std::atan2(localFlatRight.y, localFlatRight.x);
}

void AeroplaneController::AutoLevel() {
    // Computed whatever the input is, because CalculateTorque also uses it to yaw the aircraft
    // into the bank. It is 0 both level and upside down.
    m_BankedTurnAmount = std::sin(rollAngle_);
    // Any input on an axis, however small, switches that axis's levelling off.
    if (rollInput_ == 0.0f) rollInput_ = -rollAngle_ * m_AutoRollLevel;
    // The second term raises the nose in a bank, and squaring makes it equal for left and right.
    // At 30 degrees of bank the sine is 0.5, so the default setting adds 0.25 * 0.5 = 0.125 of
    // nose-up input.
    if (pitchInput_ == 0.0f)
        pitchInput_ = -pitchAngle_ * m_AutoPitchLevel -
                      std::fabs(m_BankedTurnAmount * m_BankedTurnAmount * m_AutoTurnPitch);
}

void AeroplaneController::CalculateForwardSpeed() {
    Vector3 localVelocity = transform().InverseTransformDirection(m_Rigidbody->velocity());
    // Sliding backwards counts as 0, which also removes lift, angular drag and control torque.
    forwardSpeed_ = std::max(0.0f, localVelocity.z);
}

void AeroplaneController::ControlThrottle(float dt) {
    // Replaces the player's value, so ThrottleInput() reports -0.5 too. With the default change
    // speed the throttle loses 0.15 per second, about 6.7 s from full to zero.
    if (m_Immobilized) throttleInput_ = -0.5f;
    throttle_ = engine::Mathf::Clamp01(throttle_ + throttleInput_ * dt * m_ThrottleChangeSpeed);
    enginePower_ = throttle_ * m_MaxEnginePower;
}

void AeroplaneController::CalculateDrag() {
    // Uses the whole speed, sideways motion included. At speed 10 the default factor adds 0.01,
    // and the air brakes multiply the sum, not just the extra part.
    float extraDrag = glm::length(m_Rigidbody->velocity()) * m_DragIncreaseFactor;
    m_Rigidbody->SetDrag(airBrakes_ ? (m_OriginalDrag + extraDrag) * m_AirBrakesEffect
                                    : m_OriginalDrag + extraDrag);
    // A stationary aircraft has no angular drag.
    m_Rigidbody->SetAngularDrag(m_OriginalAngularDrag * forwardSpeed_);
}

void AeroplaneController::CaluclateAerodynamicEffect(float dt) {
    Vector3 velocity = m_Rigidbody->velocity();
    // Leaving here also avoids normalizing a zero vector, which would spread NaN into the factor
    // and the velocity.
    if (glm::length(velocity) <= 0) return;  // at rest the factor keeps its last value
    Vector3 forward = transform().forward();
    float alignment = glm::dot(forward, glm::normalize(velocity));
    // The squared cosine of the angle between nose and travel: 1 when aligned, 0.25 at 60 degrees,
    // 0 sideways. Flying tail first also gives 1, but forward speed is then 0 and cancels the
    // products that use it.
    m_AeroFactor = alignment * alignment;
    // The fraction of the way the velocity moves towards the nose in this step; the clamp prevents
    // overshoot. An aerodynamic effect of 0 makes this and the rotation fraction 0, leaving
    // velocity and attitude untouched.
    float t = engine::Mathf::Clamp01(forwardSpeed_ * m_AeroFactor * m_AerodynamicEffect * dt);
    m_Rigidbody->SetVelocity(velocity + (forward * forwardSpeed_ - velocity) * t);

    Vector3 bent = m_Rigidbody->velocity();
    // The squared cap is a single-precision product; the comparison is made in double.
    float maxSpeedSquared = m_MaxSpeed * m_MaxSpeed;
    // The 0.01 applies to squares, so the nose turns only above a tenth of the maximum speed, 1 at
    // the default of 10. Below that the travel direction is too weak to steer by.
    if (static_cast<double>(SquaredLength(bent)) > static_cast<double>(maxSpeedSquared) * 0.01) {
        engine::Quaternion towardsTravel = engine::LookRotation(bent, transform().up());
        m_Rigidbody->SetRotation(engine::Slerp(m_Rigidbody->rotation(), towardsTravel,
                                               engine::Mathf::Clamp01(m_AerodynamicEffect * dt)));
    }
}

void AeroplaneController::CalculateLinearForces() {
    Vector3 velocity = m_Rigidbody->velocity();
    Vector3 forces = enginePower_ * transform().forward();
    // Perpendicular to both travel and wing, so lift turns with the flight path; for level forward
    // flight it points straight up.
    Vector3 liftDirection = Normalized(glm::cross(velocity, transform().right()));
    // Fades from 1 at rest to 0 at the zero-lift speed: with 300, a forward speed of 75 gives
    // 0.75.
    float zeroLiftFactor = engine::Mathf::InverseLerp(m_ZeroLiftSpeed, 0, forwardSpeed_);
    float liftPower = forwardSpeed_ * forwardSpeed_ * m_Lift * zeroLiftFactor * m_AeroFactor;
    forces += liftPower * liftDirection;
    m_Rigidbody->AddForce(forces);
}

void AeroplaneController::CalculateTorque() {
    Vector3 torque = pitchInput_ * m_PitchEffect * transform().right();
    torque += yawInput_ * m_YawEffect * transform().up();
    // Subtracted because a positive turn about the forward axis lifts the right wing, while
    // positive roll input must lower it.
    torque -= rollInput_ * m_RollEffect * transform().forward();
    torque += m_BankedTurnAmount * m_BankedTurnEffect * transform().up();
    // No control at zero forward speed, nor when moving sideways to the nose.
    m_Rigidbody->AddTorque(torque * forwardSpeed_ * m_AeroFactor);
}

void AeroplaneController::CalculateAltitude() {
    engine::RaycastHit hit;
    Vector3 origin = transform().position() - kAltitudeRayOffset * kWorldUp;
    // The offset is added back so the result is measured from the aircraft: a hit 35 below the
    // ray's origin means 45. With no hit, the world height stands in.
    if (engine::Physics::Raycast(origin, -kWorldUp, hit))
        altitude_ = hit.distance + kAltitudeRayOffset;
    else
        altitude_ = transform().position().y;
}

void AeroplaneController::LimitVelocity() {
    Vector3 velocity = m_Rigidbody->velocity();
    // The strict comparison means a zero velocity never reaches the normalization.
    if (SquaredLength(velocity) > m_MaxSpeed * m_MaxSpeed)
        m_Rigidbody->SetVelocity(glm::normalize(velocity) * m_MaxSpeed);
}

void AeroplaneController::Reflect(engine::TypeBuilder<AeroplaneController>& type) {
    // The strings are independent of the member names, as "Altitude" for altitude_ shows, so
    // renaming a member does not rename its entry.
    type.Field("m_MaxEnginePower", &AeroplaneController::m_MaxEnginePower)
        .Field("m_Lift", &AeroplaneController::m_Lift)
        .Field("m_ZeroLiftSpeed", &AeroplaneController::m_ZeroLiftSpeed)
        .Field("m_RollEffect", &AeroplaneController::m_RollEffect)
        .Field("m_PitchEffect", &AeroplaneController::m_PitchEffect)
        .Field("m_YawEffect", &AeroplaneController::m_YawEffect)
        .Field("m_BankedTurnEffect", &AeroplaneController::m_BankedTurnEffect)
        .Field("m_AerodynamicEffect", &AeroplaneController::m_AerodynamicEffect)
        .Field("m_AutoTurnPitch", &AeroplaneController::m_AutoTurnPitch)
        .Field("m_AutoRollLevel", &AeroplaneController::m_AutoRollLevel)
        .Field("m_AutoPitchLevel", &AeroplaneController::m_AutoPitchLevel)
        .Field("m_AirBrakesEffect", &AeroplaneController::m_AirBrakesEffect)
        .Field("m_ThrottleChangeSpeed", &AeroplaneController::m_ThrottleChangeSpeed)
        .Field("m_DragIncreaseFactor", &AeroplaneController::m_DragIncreaseFactor)
        .Field("m_MaxSpeed", &AeroplaneController::m_MaxSpeed)
        .PrivateField("Altitude", &AeroplaneController::altitude_)
        .PrivateField("Throttle", &AeroplaneController::throttle_)
        .PrivateField("AirBrakes", &AeroplaneController::airBrakes_)
        .PrivateField("ForwardSpeed", &AeroplaneController::forwardSpeed_)
        .PrivateField("EnginePower", &AeroplaneController::enginePower_)
        .PrivateField("RollAngle", &AeroplaneController::rollAngle_)
        .PrivateField("PitchAngle", &AeroplaneController::pitchAngle_)
        .PrivateField("RollInput", &AeroplaneController::rollInput_)
        .PrivateField("PitchInput", &AeroplaneController::pitchInput_)
        .PrivateField("YawInput", &AeroplaneController::yawInput_)
        .PrivateField("ThrottleInput", &AeroplaneController::throttleInput_)
        .PrivateField("m_OriginalDrag", &AeroplaneController::m_OriginalDrag)
        .PrivateField("m_OriginalAngularDrag", &AeroplaneController::m_OriginalAngularDrag)
        .PrivateField("m_AeroFactor", &AeroplaneController::m_AeroFactor)
        .PrivateField("m_BankedTurnAmount", &AeroplaneController::m_BankedTurnAmount)
        .PrivateField("m_Immobilized", &AeroplaneController::m_Immobilized)
        .Method("Immobilize", &AeroplaneController::Immobilize)
        .Method("Reset", &AeroplaneController::Reset);
}

namespace {
const GameType<AeroplaneController> registration("AeroplaneController");
}  // namespace

}  // namespace Skylark
