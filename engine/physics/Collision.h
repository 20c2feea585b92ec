#pragma once
// What a physics step reports when two colliders begin or stop touching. The pointers name live
// objects during the callback that receives the report; hold on to them with a Ref.

#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, as seen by the side that receives the report.
struct ContactPoint {
    Vector3 point{0, 0, 0};   // world position, midway between the two surfaces
    Vector3 normal{0, 0, 0};  // unit length, pointing from the other collider towards this one
    float separation = 0;     // gap between the surfaces in metres; negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact that began (OnCollisionEnter) or ended (OnCollisionExit) between one collider of
// the receiving side and `collider`.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other side's rigid body; null for a static collider
    Transform* transform = nullptr;    // the other rigid body's object, else the other collider's
    // The points of the step that began the contact; empty on exit.
    std::vector<ContactPoint> contacts;
    // Total impulse (N·s) that step applied to the receiving side over all contact points;
    // zero on exit.
    Vector3 impulse{0, 0, 0};
    // The other side's velocity minus the receiving side's (m/s), as they met or parted.
    Vector3 relativeVelocity{0, 0, 0};

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine
