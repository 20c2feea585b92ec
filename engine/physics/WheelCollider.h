#pragma once
// A wheel, as far as a light aircraft's undercarriage needs one: before each physics step it
// casts a ray from its anchor (the object's position plus `center`) down its object's -up axis.
// When the ground lies within suspensionDistance + radius the wheel is grounded, and its
// spring and damper push the rigid body above it up along that axis at the anchor; the motor
// drives it along the wheel's forward (flattened onto the ground) with motorTorque / radius
// newtons, and the brake opposes its rolling with up to brakeTorque / radius newtons. There is
// no sideways grip and no wheel spin.
//
// The suspension is compressed by c metres when the wheel sits c above full extension; the
// spring pushes with spring · (c − targetPosition · suspensionDistance) plus damper times the
// speed of compression, never pulling. Spring and damper are held to what one step can carry
// (each wheel weighing its effective mass at the anchor over the number of wheels: the spring
// to 3 · share / dt², the damper to 1.5 · share / dt), so that no setting makes a light body
// shake or leap; settings within that are used as they are.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Rigidbody;

struct WheelHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float force = 0;  // newtons the suspension pushed with
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
public:
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    float spring = 35000.0f;      // N/m
    float damper = 4500.0f;       // N·s/m
    float targetPosition = 0.5f;  // the spring's rest point: 0 fully extended, 1 fully compressed
    Vector3 center{0, 0, 0};
    float motorTorque = 0.0f;  // N·m
    float brakeTorque = 0.0f;  // N·m

    static void Reflect(TypeBuilder<WheelCollider>& type);

    void OnEnable() override;
    void OnDisable() override;

    // Whether the last physics step found ground under the wheel.
    bool isGrounded() const { return grounded_; }
    // The ground found by the last step; false when not grounded.
    bool GetGroundHit(WheelHit& hit) const;
    Rigidbody* attachedRigidbody() const;

    // Called by the physics world before each step.
    void Simulate(float seconds);
    // The physics world that steps this wheel while it is enabled.
    PhysicsWorld::Impl* world() const { return world_; }
    void SetWorld(PhysicsWorld::Impl* world) { world_ = world; }

private:
    float SuspensionForce(const Rigidbody& body, const Vector3& anchor, const Vector3& axis,
                          float springTravel, float compressing, float seconds) const;
    void Drive(Rigidbody& body, const Vector3& anchor, float seconds);

    bool grounded_ = false;
    WheelHit hit_;
    PhysicsWorld::Impl* world_ = nullptr;
};

}  // namespace engine
