#pragma once
// A rigid body: puts its object under the physics world's control. The colliders on its object
// and below it (down to another Rigidbody) make up its shape; their volumes share out its mass,
// which sets the centre of mass and the inertia.
//
// Drag is applied by the physics world before each step as v ← v · max(0, 1 − drag · dt)
// (angular velocity likewise with angularDrag), so a drag of 1 takes 2 % of the speed in a
// 0.02 s step. Bodies never fall asleep.
//
// Without a physics world the body keeps its settings and velocities and moves nothing.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <optional>

namespace engine {

struct BodyRecord;

enum class ForceMode {
    Force,           // continuous: newtons (N·m for torques) acting over the next step
    Acceleration,    // continuous, ignoring mass: m/s² (rad/s²) over the next step
    Impulse,         // at once: N·s, changes velocity by impulse / mass
    VelocityChange,  // at once: m/s (rad/s), ignoring mass
};

class Rigidbody : public Component {
public:
    static void Reflect(TypeBuilder<Rigidbody>& type);

    void OnEnable() override;
    void OnDisable() override;

    // --- Settings (also scene fields: mass, drag, angularDrag, useGravity, isKinematic) ---
    float mass() const { return mass_; }
    void SetMass(float kilograms);
    float drag() const { return drag_; }
    void SetDrag(float perSecond) { drag_ = perSecond; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond) { angularDrag_ = perSecond; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // A kinematic body is moved only by its Transform (or MovePosition / MoveRotation), pushes
    // dynamic bodies and ignores forces. Becoming kinematic stops the body; becoming dynamic
    // again starts it from rest.
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);

    // --- Motion, in world axes (angular velocity in radians per second) ---
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    // The velocity of a world point fixed to the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // --- Pose of the object (not of the centre of mass) ---
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports: the body and its Transform jump there; velocities stay.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    // A kinematic body travels there during the next step, pushing what is in the way; a
    // dynamic one is teleported.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // --- Mass distribution ---
    // In the object's axes, metres from its origin.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& localPoint);
    // Back to the centre found from the colliders.
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments of inertia (kg·m²).
    Vector3 inertiaTensor() const;

    // --- Forces; ignored by kinematic bodies and without a physics world ---
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    // The physics world's side of this body while it is simulated (opaque outside
    // engine/physics).
    BodyRecord* record() const { return record_; }
    void SetRecord(BodyRecord* record) { record_ = record; }
    const std::optional<Vector3>& customCenterOfMass() const { return customCenter_; }
    // Where the motion is kept while the body is not simulated.
    void StoreMotion(const Vector3& velocity, const Vector3& angularVelocity);

private:
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    std::optional<Vector3> customCenter_;
    BodyRecord* record_ = nullptr;
};

}  // namespace engine
