#pragma once
// The flight model of every player aircraft. It reads no input itself: once per physics step
// the aircraft's input calls Move with five control values, and Move turns them and the body's
// motion into drag, a velocity bend towards the nose, a small nose-towards-velocity turn, one
// force and one torque, then caps the speed. Angles are radians here.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Rigidbody;
}

namespace Skylark {

class AeroplaneController : public engine::Behaviour {
public:
    // --- State, read by the input, the effects and the HUD ---
    float Altitude() const { return altitude_; }
    float Throttle() const { return throttle_; }
    bool AirBrakes() const { return airBrakes_; }
    float ForwardSpeed() const { return forwardSpeed_; }
    float EnginePower() const { return enginePower_; }
    float MaxEnginePower() const { return m_MaxEnginePower; }
    float RollAngle() const { return rollAngle_; }
    float PitchAngle() const { return pitchAngle_; }
    float RollInput() const { return rollInput_; }
    float PitchInput() const { return pitchInput_; }
    float YawInput() const { return yawInput_; }
    float ThrottleInput() const { return throttleInput_; }
    float MaxSpeed() const { return m_MaxSpeed; }
    float AerodynamicEffect() const { return m_AerodynamicEffect; }
    void SetAerodynamicEffect(float effect) { m_AerodynamicEffect = effect; }

    void Start() override;
    // The body is frozen exactly while the hub's end-of-level pause is in force.
    void Update() override;

    // One flight step. Positive roll banks right, positive pitch lowers the nose, positive
    // yaw turns right; throttle input +1 winds the throttle up, -1 down.
    void Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes);
    // The throttle winds down whatever the player does, until Reset.
    void Immobilize() { m_Immobilized = true; }
    void Reset() { m_Immobilized = false; }

    static void Reflect(engine::TypeBuilder<AeroplaneController>& type);

private:
    void ClampInputs();
    void CalculateRollAndPitchAngles();
    void AutoLevel();
    void CalculateForwardSpeed();
    void ControlThrottle(float dt);
    void CalculateDrag();
    void CaluclateAerodynamicEffect(float dt);
    void CalculateLinearForces();
    void CalculateTorque();
    void CalculateAltitude();
    void LimitVelocity();

    // Settings of each aircraft.
    float m_MaxEnginePower = 40;
    float m_Lift = 0.002f;
    float m_ZeroLiftSpeed = 300;
    float m_RollEffect = 1;
    float m_PitchEffect = 1;
    float m_YawEffect = 0.2f;
    float m_BankedTurnEffect = 0.5f;
    float m_AerodynamicEffect = 0.02f;
    float m_AutoTurnPitch = 0.5f;
    float m_AutoRollLevel = 0.2f;
    float m_AutoPitchLevel = 0.2f;
    float m_AirBrakesEffect = 3;
    float m_ThrottleChangeSpeed = 0.3f;
    float m_DragIncreaseFactor = 0.001f;
    float m_MaxSpeed = 10;

    float altitude_ = 0;
    float throttle_ = 0;
    bool airBrakes_ = false;
    float forwardSpeed_ = 0;
    float enginePower_ = 0;
    float rollAngle_ = 0;
    float pitchAngle_ = 0;
    float rollInput_ = 0;
    float pitchInput_ = 0;
    float yawInput_ = 0;
    float throttleInput_ = 0;

    engine::Ref<engine::Rigidbody> m_Rigidbody;
    float m_OriginalDrag = 0;
    float m_OriginalAngularDrag = 0;
    float m_AeroFactor = 0;
    float m_BankedTurnAmount = 0;
    bool m_Immobilized = false;
};

}  // namespace Skylark
