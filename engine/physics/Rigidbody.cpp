/*
 * Gives game code one view of a body whether or not it is being simulated. While record_ is set,
 * velocities are read from and written to the Bullet body; without it they live in the component's
 * own fields, and OnEnable carries them over. Pose always goes through the Transform first and is
 * then handed to the world. Changes to the mass distribution are only marked, and methods that
 * depend on it call Flush before they read it. Forces do nothing on a body that is kinematic or
 * not simulated.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/backend/PhysicsBackend.h"

#include <algorithm>

namespace engine {

namespace {
// Floor for the mass, since Bullet takes a mass of 0 to mean an immovable body.
constexpr float kLightest = 1e-7f;
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
    // Through the setters: a change made while the game runs reaches the simulated body.
    type.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass, rules::MoreThan(0))
        .Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag, rules::AtLeast(0))
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag,
                  rules::AtLeast(0))
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetKinematic);
}

void Rigidbody::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return;
    // Copied before AddBody, so that the setters below hand over the motion stored while the body
    // was not simulated. With no world the values just stay in the fields.
    Vector3 velocity = velocity_, spin = angularVelocity_;
    world->impl().AddBody(*this);
    SetVelocity(velocity);
    SetAngularVelocity(spin);
}

void Rigidbody::OnDisable() {
    if (record_) record_->world->RemoveBody(*this);
}

// --- Settings ---

void Rigidbody::SetMass(float kilograms) {
    mass_ = std::max(kilograms, kLightest);
    if (record_) record_->world->ApplyMass(*record_);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (record_) record_->world->ApplyGravity(*record_);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // ApplyKinematic runs only on a real change.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (record_) record_->world->ApplyKinematic(*record_);
}

// --- Motion ---

Vector3 Rigidbody::velocity() const {
    return record_ ? ToVector(record_->rigid->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!record_) {
        velocity_ = velocity;
        return;
    }
    // A simulated kinematic body is moved by its pose, so a velocity set on it is ignored, not
    // kept for later.
    if (isKinematic_) return;
    record_->rigid->setLinearVelocity(ToBullet(velocity));
}

Vector3 Rigidbody::angularVelocity() const {
    return record_ ? ToVector(record_->rigid->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    if (!record_) {
        angularVelocity_ = radiansPerSecond;
        return;
    }
    if (isKinematic_) return;
    record_->rigid->setAngularVelocity(ToBullet(radiansPerSecond));
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Velocity of the centre plus spin crossed with the arm from it: a spin of 3 rad/s about y and
    // an arm of 2 m along x add (0, 0, -6) m/s.
    if (!record_) return velocity_ + glm::cross(angularVelocity_, worldPoint - worldCenterOfMass());
    const btRigidBody& rigid = *record_->rigid;
    return ToVector(
        rigid.getVelocityInLocalPoint(ToBullet(worldPoint) - rigid.getCenterOfMassPosition()));
}

// --- Pose ---

// The Transform is always at least as new as the body: dynamic bodies write it after each
// step, and anything that moved it since is where the body goes next.
Vector3 Rigidbody::position() const {
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::SetPosition(const Vector3& position) {
    transform().SetPosition(position);
    // The pose is read back from the Transform, so the rotation goes along unchanged with the new
    // position.
    if (record_) record_->world->Teleport(*record_, ReadPose(transform()));
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    transform().SetRotation(rotation);
    if (record_) record_->world->Teleport(*record_, ReadPose(transform()));
}

void Rigidbody::MovePosition(const Vector3& position) {
    // Only a simulated kinematic body is moved through MoveKinematic; any other is placed at once,
    // as by SetPosition.
    if (!record_ || !isKinematic_) return SetPosition(position);
    transform().SetPosition(position);
    record_->world->MoveKinematic(*record_, ReadPose(transform()));
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!record_ || !isKinematic_) return SetRotation(rotation);
    transform().SetRotation(rotation);
    record_->world->MoveKinematic(*record_, ReadPose(transform()));
}

// --- Mass distribution ---

Vector3 Rigidbody::centerOfMass() const {
    // Without a simulation no centre is worked out from the colliders: it is the custom one, or
    // else the object's origin.
    if (!record_) return customCenter_.value_or(Vec3::zero);
    record_->world->Flush();
    return ToVector(record_->centerFrame.getOrigin());
}

void Rigidbody::SetCenterOfMass(const Vector3& localPoint) {
    customCenter_ = localPoint;
    // Only marks the body; the new centre is worked out later, at the latest when a getter calls
    // Flush.
    if (record_) record_->world->MarkDirty(*record_);
}

void Rigidbody::ResetCenterOfMass() {
    customCenter_.reset();
    if (record_) record_->world->MarkDirty(*record_);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!record_) return transform().position() + transform().rotation() * centerOfMass();
    record_->world->Flush();
    return ToVector(record_->rigid->getCenterOfMassPosition());
}

Vector3 Rigidbody::inertiaTensor() const {
    if (!record_) return Vec3::zero;
    record_->world->Flush();
    // Kept per kilogram, so the current mass is multiplied in here: 0.4 at 5 kg gives 2.
    return ToVector(record_->inertiaPerKg) * mass_;
}

// Fills the fields that velocity() and angularVelocity() return once the record is gone. It does
// not touch a simulated body.
void Rigidbody::StoreMotion(const Vector3& velocity, const Vector3& angularVelocity) {
    velocity_ = velocity;
    angularVelocity_ = angularVelocity;
}

// --- Forces ---

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!record_ || isKinematic_) return;
    btRigidBody& rigid = *record_->rigid;
    btVector3 f = ToBullet(force);
    // For a 2 kg body and a value of 10, leaving out gravity and drag: Force adds 0.1 m/s over a
    // step of 0.02 s, Acceleration 0.2 m/s, Impulse 5 m/s at once and VelocityChange 10 m/s at
    // once.
    switch (mode) {
        case ForceMode::Force:
            rigid.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rigid.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rigid.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rigid.setLinearVelocity(rigid.getLinearVelocity() + f);
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!record_ || isKinematic_) return;
    record_->world->Flush();  // the inertia of colliders added since
    btRigidBody& rigid = *record_->rigid;
    btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            rigid.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the inertia cancels the division Bullet makes later, so bodies of any
            // shape and mass gain the same spin.
            rigid.applyTorque(rigid.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rigid.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rigid.setAngularVelocity(rigid.getAngularVelocity() + t);
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
    if (!record_ || isKinematic_) return;
    // Colliders added or a centre set since the last step shift the centre of mass, so this must
    // come before the arm is measured.
    record_->world->Flush();
    btRigidBody& rigid = *record_->rigid;
    btVector3 f = ToBullet(force);
    btVector3 arm = ToBullet(worldPoint) - rigid.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rigid.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            rigid.applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            rigid.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // The mass cancels out for the centre's velocity, which changes by exactly the given
            // amount. The spin gained still depends on the arm and on how the mass is spread.
            rigid.applyImpulse(f * mass_, arm);
            break;
    }
}

namespace {
const ComponentType<Rigidbody> registration(PhysicsTypes(), "Rigidbody");
}  // namespace

}  // namespace engine
