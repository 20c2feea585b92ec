#pragma once
// Private to engine/physics: Bullet's side of the physics world. Only this folder's sources
// include it, so Bullet's types never reach a public header.
//
// Every collider has a record holding its Bullet shape. A static or trigger collider is a
// Bullet collision object of its own (an "actor"); a solid collider under a rigid body is a
// child of that body's compound shape, and the body is the actor. Triggers under a body ride
// along as objects of their own, posed from the body after every move.

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/backend/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

namespace engine {

class Rigidbody;
class WheelCollider;
struct BodyRecord;

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 ToVector(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion ToQuaternion(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    bool operator==(const Pose&) const = default;
};
inline btTransform ToBullet(const Pose& pose) {
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}
inline Pose ToPose(const btTransform& transform) {
    return {ToVector(transform.getOrigin()), ToQuaternion(transform.getRotation())};
}

// One Bullet collision object and what it stands for (its user pointer).
struct Actor {
    enum class Kind { Static, Trigger, Body };
    explicit Actor(Kind k) : kind(k) {}
    virtual ~Actor() = default;
    // The collider behind a contact or hit; `childIndex` names a part of a body's shape.
    virtual Collider* ColliderAt(int childIndex) const = 0;

    Kind kind;
    BodyRecord* body = nullptr;  // the rigid body this moves with; null when static
    uint32_t layerBits = 0;      // one bit for each layer among its colliders
    bool outsideWorld = false;   // its bounds left the physics world: it collides with nothing
};

// What a collider's shape was built from; any difference builds it again.
struct ShapeKey {
    ColliderGeometry::Kind kind = ColliderGeometry::Kind::Box;
    Vector3 size{0, 0, 0};
    float radius = 0;
    float height = 0;
    int direction = 0;
    int samplesX = 0;
    int samplesZ = 0;
    uint32_t revision = 0;
    Vector3 center{0, 0, 0};
    Vector3 scale{0, 0, 0};
    bool trigger = false;
    int layer = 0;
    float friction = 0;
    float bounciness = 0;
    bool operator==(const ShapeKey&) const = default;
};
ShapeKey KeyOf(const Collider& collider);

struct ColliderRecord final : Actor {
    ColliderRecord(Collider& c, PhysicsWorld::Impl& w, uint64_t s)
        : Actor(Kind::Static), owner(&c), world(&w), serial(s) {}
    Collider* ColliderAt(int) const override { return owner; }
    bool trigger() const { return key.trigger; }
    bool staticOnly() const;  // meshes and terrain never join a body

    Collider* owner;
    PhysicsWorld::Impl* world;
    uint64_t serial;  // registration order: orders contact reports deterministically
    ShapeKey key;
    std::unique_ptr<btTriangleMesh> mesh;       // the triangles behind a mesh shape
    std::vector<float> heights;                 // the grid behind a terrain shape
    std::unique_ptr<btCollisionShape> shape;    // goes before the data it points into
    std::unique_ptr<btCollisionObject> object;  // own object: static colliders and triggers
    Vector3 shapeOffset{0, 0, 0};  // where Bullet centres the shape, in the object's axes
    int childIndex = -1;           // solid part of a body: its place in the body's compound shape
    Pose localPose;                // under a body: the shape's pose in the body object's axes
    Pose worldPose;                // own object: the pose last given to Bullet
    bool shapeStale = false;       // solid part of a body: build the shape again with the body
    // Enabled but not built yet: built by the next Flush, so that fields set right after
    // AddComponent count.
    bool pending = true;
};

struct BodyRecord final : Actor {
    BodyRecord(Rigidbody& r, PhysicsWorld::Impl& w) : Actor(Kind::Body), owner(&r), world(&w) {
        body = this;
    }
    Collider* ColliderAt(int childIndex) const override;
    // Where a part's shape sits, in the body's frame.
    btTransform PartPose(size_t index) const {
        return singlePart ? btTransform::getIdentity()
                          : compound->getChildTransform(static_cast<int>(index));
    }
    // The object's pose, from the body's (which sits at the centre of mass).
    Pose ObjectPose() const { return ToPose(rigid->getWorldTransform() * centerFrame.inverse()); }
    bool kinematic() const;

    Rigidbody* owner;
    PhysicsWorld::Impl* world;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    // A body of one part uses that part's shape itself: Bullet lets round shapes inside a
    // compound creep into rolling.
    bool singlePart = false;
    std::vector<ColliderRecord*> solids;                   // the compound's children, by index
    std::vector<ColliderRecord*> riders;                   // triggers moving with the body
    btTransform centerFrame = btTransform::getIdentity();  // centre of mass, principal axes
    btVector3 inertiaPerKg{0.4f, 0.4f, 0.4f};              // principal moments over mass
    bool shapeDirty = true;
    Pose lastPose;  // the object's pose as last written or read; a difference is a teleport
    Vector3 velocityBeforeStep{0, 0, 0};
};

inline Actor* ActorOf(const btCollisionObject* object) {
    return object ? static_cast<Actor*>(object->getUserPointer()) : nullptr;
}

// Bullet's broadphase asks this which pairs to track at all.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld::Impl& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;

private:
    const PhysicsWorld::Impl& world_;
};

// Bullet's trees of bounding boxes break on a box that is not finite (a position or a size
// past the float range, or a body flung to infinity). Every box is kept inside the physics
// world; an object whose box reaches past it collides with nothing until it comes back.
class BoundedBroadphase final : public btDbvtBroadphase {
public:
    // Metres from the origin along each axis; floats are too coarse to simulate beyond.
    static constexpr float kWorldLimit = 1e7f;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
};

// Bullet's default pools hold 4096 contact manifolds and as many pair algorithms, 4 MB written
// up front. A level has a few dozen touching pairs, and a pool that runs out takes from the heap.
inline btDefaultCollisionConstructionInfo SmallCollisionPools() {
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return pools;
}

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // --- Registration, called by the components (BodyAssembly.cpp) ---
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddWheel(WheelCollider& wheel);
    void RemoveWheel(WheelCollider& wheel);
    // Mass, kinematic flag and gravity of a body, after its settings changed.
    void ApplyMass(BodyRecord& body);
    void ApplyKinematic(BodyRecord& body);
    void ApplyGravity(BodyRecord& body);
    // Builds colliders enabled since, and the shapes of bodies whose colliders changed; every
    // query and step calls it.
    void Flush();

    // --- One step (PhysicsWorld.cpp, TransformSync.cpp) ---
    void Step(float seconds);
    void SyncBeforeStep();
    void ApplyDrag(float seconds);
    void WriteBack();
    void PlaceRiders(BodyRecord& body);
    // The object of a body was moved: the body jumps there (a kinematic one without pushing).
    void Teleport(BodyRecord& body, const Pose& objectPose);
    // A kinematic body travels to the pose during the next step.
    void MoveKinematic(BodyRecord& body, const Pose& objectPose);
    void MarkDirty(BodyRecord& body);

    // --- Queries (PhysicsQueries.cpp) ---
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 uint32_t layerMask, QueryTriggers triggers, const Actor* ignore, RaycastHit* hit);
    int OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                      QueryTriggers triggers, std::vector<Collider*>& results);

    // --- Layers ---
    bool LayersCollide(int a, int b) const { return (layerMasks[a & 31] >> (b & 31)) & 1u; }
    bool LayerBitsCollide(uint32_t a, uint32_t b) const;
    void SetLayersCollide(int a, int b, bool collide);
    void ResetLayers();
    // Pairs already tracked are filtered again (after the matrix changed).
    void RefilterAll();

    // The velocity of the body a collider moves with (zero when static), now or as it was
    // before the last step.
    Vector3 VelocityOf(const Collider& collider, bool beforeStep = false) const;

    // Declared in construction order: Bullet's pieces refer to the ones before them.
    btDefaultCollisionConfiguration configuration{SmallCollisionPools()};
    btCollisionDispatcher dispatcher{&configuration};
    BoundedBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter pairFilter{*this};

    std::array<uint32_t, 32> layerMasks{};
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<WheelCollider*> wheels;
    ContactTracker contacts;
    // Shapes of body parts that left or changed: a compound may point at them until Flush.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    uint64_t nextSerial = 1;
    bool anyBodyDirty = false;
    bool anyPending = false;
    // Objects added since the broadphase's trees were last rebuilt; see Step.
    int addedSinceOptimize = 0;
    int stepsSinceAdded = 0;
    Vector3 gravity{0, -9.81f, 0};
    int64_t steps = 0;
    float lastStep = 0;

private:
    ColliderRecord* Record(Collider& collider);
    BodyRecord* FindBodyFor(const ColliderRecord& record) const;
    void Attach(ColliderRecord& record, BodyRecord* body);
    void Detach(ColliderRecord& record);
    void BuildShape(ColliderRecord& record);
    void ComputeMassFrame(BodyRecord& body);
    void AddOwnObject(ColliderRecord& record);
    void Rebuild(BodyRecord& body);
    void BuildPending();
    void CheckCollider(ColliderRecord& record, std::vector<Collider*>& reRegister);
};

// The pose of `object`'s point `localPoint` and of its axes, in the axes of `ancestor`
// (metres: the ancestor's scale applies, its position and rotation do not). Built from local
// values only, so it stays the same while the ancestor moves.
Pose PoseInAncestor(const Transform& object, const Vector3& localPoint, const Transform& ancestor);
// The world pose of a collider's shape (its centre offset applied).
Pose WorldPoseOf(const ColliderRecord& record);
Pose ReadPose(const Transform& transform);

// Shapes (ColliderShapes.cpp).
std::unique_ptr<btCollisionShape> BuildBulletShape(ColliderRecord& record,
                                                   const ColliderGeometry& geometry);
float ShapeVolume(const btCollisionShape& shape);
// Where a ray (world origin, unit direction) first enters the shape posed at `pose`, within
// `reach`: distance and outward normal. A ray starting inside never hits. `decided` is false
// for shapes without an exact test (meshes, terrain).
bool RayHitsShape(const btVector3& origin, const btVector3& direction, float reach,
                  const btCollisionShape& shape, const btTransform& pose, float& distance,
                  btVector3& normal, bool& decided);
// Whether a sphere (world centre and radius) reaches into the shape posed at `pose`.
bool SphereTouchesShape(const btVector3& center, float radius, const btCollisionShape& shape,
                        const btTransform& pose, bool& decided);

}  // namespace engine
