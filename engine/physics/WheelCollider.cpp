/*
 * Simulates a wheel as one ray and a few forces on the rigid body above it. Enabling registers the
 * wheel with the current physics world, which then runs Simulate before each step. Simulate clears
 * the last result, looks for ground, records the hit, and for a dynamic body applies the
 * suspension force and then motor and brake. The stored hit is both the answer for GetGroundHit
 * and an input to Drive, which needs its normal.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/backend/PhysicsBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

void WheelCollider::Reflect(TypeBuilder<WheelCollider>& type) {
    type.Field("radius", &WheelCollider::radius, rules::AtLeast(0))
        .Field("suspensionDistance", &WheelCollider::suspensionDistance, rules::AtLeast(0))
        .Field("spring", &WheelCollider::spring)
        .Field("damper", &WheelCollider::damper)
        .Field("targetPosition", &WheelCollider::targetPosition)
        .Field("center", &WheelCollider::center)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .PrivateField("isGrounded", &WheelCollider::grounded_);
}

void WheelCollider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->impl().AddWheel(*this);
}

void WheelCollider::OnDisable() {
    if (world_) world_->RemoveWheel(*this);
    grounded_ = false;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // On false the caller's hit is left untouched.
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>();
}

void WheelCollider::Simulate(float seconds) {
    // Cleared before any early return, so that a wheel without world, body or ground never reports
    // the previous step's hit.
    grounded_ = false;
    hit_ = WheelHit{};
    Rigidbody* body = attachedRigidbody();
    if (!world_ || !body || !body->record()) return;
    const Transform& wheel = transform();
    Vector3 up = wheel.up();
    Vector3 anchor = wheel.TransformPoint(center);
    float travel = std::max(0.0f, suspensionDistance);
    float reach = travel + std::max(0.0f, radius);
    RaycastHit ground;
    // Passing the body's own record keeps the ray from stopping at the colliders of the vehicle
    // itself.
    if (!world_->Raycast(anchor, -up, reach, static_cast<uint32_t>(Physics::DefaultRaycastLayers),
                         QueryTriggers::Ignore, body->record(), &ground))
        return;
    grounded_ = true;
    hit_.point = ground.point;
    hit_.normal = ground.normal;
    hit_.collider = ground.collider;
    // Forces do nothing to a kinematic body, so its wheels report the ground with a force of 0.
    if (body->isKinematic()) return;
    // With suspensionDistance 0.3 and radius 0.5 the reach is 0.8; ground at 0.6 gives a
    // compression of 0.2. At targetPosition 0.5 the spring then works over 0.2 − 0.15 = 0.05 m,
    // which is 1750 N at 35000 N/m.
    float compression = std::clamp(reach - ground.distance, 0.0f, travel);
    float compressing = -glm::dot(body->GetPointVelocity(anchor), up);
    hit_.force =
        std::max(0.0f, SuspensionForce(*body, anchor, up, compression - targetPosition * travel,
                                       compressing, seconds));
    if (hit_.force > 0) body->AddForceAtPosition(up * hit_.force, anchor);
    Drive(*body, anchor, seconds);
}

namespace {

// How heavy the body feels when pushed at `point` along `axis`: its mass, lightened by the
// turning the push also causes.
float EffectiveMass(const Rigidbody& body, const Vector3& point, const Vector3& axis) {
    // Needs a body with a record. For 1000 kg a push through the centre of mass gives a zero turn
    // and 1000 kg; if the turning term adds another 0.001, the result is 500 kg.
    const btRigidBody& rigid = *body.record()->rigid;
    btVector3 turn = (ToBullet(point) - rigid.getCenterOfMassPosition()).cross(ToBullet(axis));
    float inverse = rigid.getInvMass() + turn.dot(rigid.getInvInertiaTensorWorld() * turn);
    return inverse > 0 ? 1 / inverse : body.mass();
}

}  // namespace

// Stiffness and damping are held to what one step can carry: the wheels of a body share it,
// each weighing its effective mass at the anchor over the number of wheels, and together they
// may neither overshoot in a step (damper) nor outrun it (spring). Settings within that are
// used as they are.
float WheelCollider::SuspensionForce(const Rigidbody& body, const Vector3& anchor,
                                     const Vector3& axis, float springTravel, float compressing,
                                     float seconds) const {
    float stiffness = spring;
    float resistance = damper;
    if (seconds > 0) {
        auto wheels = body.gameObject().GetComponentsInChildren<WheelCollider>().size();
        float share =
            EffectiveMass(body, anchor, axis) / static_cast<float>(std::max<size_t>(wheels, 1));
        // With a share of 1 kg and a step of 0.02 s, the limits are 7500 N/m here and 75 N·s/m for
        // the damper.
        stiffness = std::min(stiffness, 3.0f * share / (seconds * seconds));
        resistance = std::min(resistance, 1.5f * share / seconds);
    }
    return stiffness * springTravel + resistance * compressing;
}

void WheelCollider::Drive(Rigidbody& body, const Vector3& anchor, float seconds) {
    if (radius <= 0) return;
    Vector3 forward = transform().forward();
    forward -= hit_.normal * glm::dot(forward, hit_.normal);
    // When the wheel's forward points almost straight along the ground normal nothing is left to
    // normalise, and there is no rolling direction to drive.
    if (glm::dot(forward, forward) < 1e-8f) return;
    forward = glm::normalize(forward);
    if (motorTorque != 0) body.AddForceAtPosition(forward * (motorTorque / radius), anchor);
    if (brakeTorque <= 0 || seconds <= 0) return;
    float rolling = glm::dot(body.GetPointVelocity(anchor), forward);
    // Never more than this wheel's share of stopping the body within this step.
    auto wheels = body.gameObject().GetComponentsInChildren<WheelCollider>().size();
    float share = body.mass() / static_cast<float>(std::max<size_t>(wheels, 1));
    // A share of 250 kg rolling at 0.1 m/s is stopped within 0.02 s by 1250 N; a stronger brake
    // would throw the wheel into reverse.
    float brake = std::min(brakeTorque / radius, std::abs(rolling) * share / seconds);
    if (rolling != 0) body.AddForceAtPosition(forward * (rolling > 0 ? -brake : brake), anchor);
}

namespace {
const ComponentType<WheelCollider> registration(PhysicsTypes(), "WheelCollider");
}  // namespace

}  // namespace engine
