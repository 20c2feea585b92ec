#pragma once
// Questions for the running physics world: ray casts, sphere casts, sphere overlaps and which
// layers collide.
// With no physics world every query finds nothing.
//
// Layers are the objects' layers 0..31; a layer mask has bit n set for layer n. Each collider
// is tested by its own object's layer.

#include "engine/core/Math.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggers {
    Ignore,   // trigger colliders are passed through
    Collide,  // trigger colliders are found like solid ones
};

// The pointers stay valid until the end of the frame.
struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // of the surface hit, facing the ray's origin
    float distance = 0;       // from the ray's origin to `point`
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
    Transform* transform = nullptr;  // the body's object if any, else the collider's
    GameObject* gameObject() const;  // the collider's object
};

class Physics {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The closest collider along the ray within maxDistance (Infinity: as far as any collider
    // lies). A ray starting inside a collider does not hit that one.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);

    // Queries see colliders where the last physics step left them. This takes up what game code
    // moved, turned or resized since (a carousel turning between steps) before a query that
    // needs it; the next step would do it anyway.
    static void SyncTransforms();

    // The first collider a sphere of `radius` meets when moved from `origin` along `direction`
    // within maxDistance: hit.distance is how far its centre travels until it touches (0 for a
    // collider it touches at the start), hit.point where it touches, hit.normal the surface's
    // there. The colliders moving with `ignore` are passed over (a camera's view back to the
    // body it follows, say).
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                           RaycastHit& hit, float maxDistance = Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggers triggers = QueryTriggers::Ignore,
                           const Rigidbody* ignore = nullptr);

    // Every collider whose shape lies at least partly inside the sphere, each once.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = AllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    // The same into a list the caller keeps (cleared first); returns how many were found.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius,
                                     std::vector<Collider*>& results, int layerMask = AllLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);

    // Whether colliders on the two layers touch, push and report each other. Every pair
    // collides until told otherwise; each scene load starts from that again.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vector3 gravity();
    static void SetGravity(const Vector3& acceleration);

    // What a cache of query answers compares to tell when they may have changed. The revision
    // grows whenever a collider that does not move with a rigid body is added, removed, moved
    // or reshaped (as the queries come to see it), and when the physics world comes or goes;
    // the rigid bodies' motion it leaves to AnyBodyWithin.
    static uint64_t staticRevision();
    // Whether a rigid body (its colliders, triggers riding on it included) reaches into the
    // box now.
    static bool AnyBodyWithin(const Vector3& low, const Vector3& high);
};

}  // namespace engine
