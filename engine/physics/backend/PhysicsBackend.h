#pragma once
// Private to engine/physics: Bullet's side of the physics world. Only this folder's sources
// include it, so Bullet's types never reach a public header.
//
// Every collider has a record holding its Bullet shape. A static or trigger collider is a
// Bullet collision object of its own (an "actor"); a solid collider under a rigid body is a
// child of that body's compound shape, and the body is the actor. Triggers under a body ride
// along as objects of their own, posed from the body after every move.

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/backend/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <new>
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

// Items made and given back one by one but kept side by side in memory, in the order they were
// made: each step walks every collider's record and Bullet every collision object, and a scene
// of thousands of them spread over the heap makes that a walk through far more memory than they
// take. The pool must outlive what it made.
template <class T>
class Pool {
public:
    struct Return {
        Pool* pool = nullptr;
        void operator()(T* item) const { pool->Free(item); }
    };
    using Ptr = std::unique_ptr<T, Return>;

    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    template <class... Args>
    Ptr Make(Args&&... args) {
        if (free_.empty()) Grow();
        void* slot = free_.back();
        free_.pop_back();
        return Ptr(new (slot) T(std::forward<Args>(args)...), Return{this});
    }

private:
    static constexpr size_t kChunk = 256;
    struct alignas(16) Slot {
        unsigned char bytes[sizeof(T)];
    };
    void Grow() {
        chunks_.push_back(std::make_unique<Slot[]>(kChunk));
        Slot* chunk = chunks_.back().get();
        for (size_t i = kChunk; i-- > 0;)
            free_.push_back(&chunk[i]);
    }
    void Free(T* item) {
        item->~T();
        free_.push_back(item);
    }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<void*> free_;
};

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
// Each step compares every collider's key, so it is made where it is compared.
inline ShapeKey KeyOf(const Collider& collider, const Vector3& scale) {
    ColliderGeometry geometry = collider.geometry();
    ShapeKey key;
    key.kind = geometry.kind;
    key.size = geometry.size;
    key.radius = geometry.radius;
    key.height = geometry.height;
    key.direction = geometry.direction;
    key.samplesX = geometry.samplesX;
    key.samplesZ = geometry.samplesZ;
    key.revision = geometry.revision;
    key.center = collider.center;
    key.scale = scale;
    key.trigger = collider.isTrigger;
    int layer = collider.gameObject().layer();
    key.layer = layer >= 0 && layer < 32 ? layer : 0;
    key.friction = collider.friction;
    key.bounciness = collider.bounciness;
    return key;
}
inline ShapeKey KeyOf(const Collider& collider) {
    return KeyOf(collider, collider.gameObject().transform().lossyScale());
}
// KeyOf(collider, key.scale) == key, without making the key: what each step asks of every
// collider whose transforms have not changed.
inline bool KeyHolds(const ShapeKey& key, const Collider& collider) {
    ColliderGeometry geometry = collider.geometry();
    int layer = collider.gameObject().layer();
    return key.kind == geometry.kind && key.size == geometry.size &&
           key.radius == geometry.radius && key.height == geometry.height &&
           key.direction == geometry.direction && key.samplesX == geometry.samplesX &&
           key.samplesZ == geometry.samplesZ && key.revision == geometry.revision &&
           key.center == collider.center && key.trigger == collider.isTrigger &&
           key.layer == (layer >= 0 && layer < 32 ? layer : 0) &&
           key.friction == collider.friction && key.bounciness == collider.bounciness;
}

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
    std::unique_ptr<btTriangleMesh> mesh;     // the triangles behind a mesh shape
    std::vector<float> heights;               // the grid behind a terrain shape
    std::unique_ptr<btCollisionShape> shape;  // goes before the data it points into
    Pool<btCollisionObject>::Ptr object;      // own object: static colliders and triggers
    Vector3 shapeOffset{0, 0, 0};  // where Bullet centres the shape, in the object's axes
    int childIndex = -1;           // solid part of a body: its place in the body's compound shape
    Pose localPose;                // under a body: the shape's pose in the body object's axes
    Pose worldPose;                // own object: the pose last given to Bullet
    bool shapeStale = false;       // solid part of a body: build the shape again with the body
    // The body it moves with as last found, and the revisions of the hierarchy and of the
    // world's bodies then: it is looked for again only once either has changed.
    BodyRecord* foundBody = nullptr;
    uint64_t foundAtHierarchy = ~uint64_t{0};
    uint64_t foundAtBodies = ~uint64_t{0};
    uint64_t checkedAt = 0;  // the transforms' latest revision when last checked before a step
    // Enabled but not built yet: built by the next Flush, so that fields set right after
    // AddComponent count.
    bool pending = true;
    size_t slot = 0;         // its place in the world's list of colliders
    size_t pendingSlot = 0;  // its place in the list of those waiting to be built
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
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                    float maxDistance, uint32_t layerMask, QueryTriggers triggers,
                    const Actor* ignore, RaycastHit& hit);
    int OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                      QueryTriggers triggers, std::vector<Collider*>& results);
    bool AnyBodyWithin(const btVector3& low, const btVector3& high) const;
    // Something that does not move with a body was added, removed, moved or reshaped.
    static void NoteStaticChange();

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
    Pool<btCollisionObject> objectPool;
    Pool<ColliderRecord> recordPool;
    // In the order they were enabled; one removed leaves a gap until the next step closes it.
    std::vector<Pool<ColliderRecord>::Ptr> colliders;
    size_t gapsInColliders = 0;
    std::vector<ColliderRecord*> pendingColliders;  // gaps too, where one went before it was built
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<WheelCollider*> wheels;
    ContactTracker contacts;
    // Shapes of body parts that left or changed: a compound may point at them until Flush.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    uint64_t nextSerial = 1;
    uint64_t bodiesRevision = 0;  // grows as bodies join and leave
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
    // The nearest body on the collider's object or above it, as last found while neither the
    // hierarchy nor the bodies have changed since; searched for otherwise.
    BodyRecord* BodyFor(ColliderRecord& record) {
        uint64_t hierarchy = Transform::hierarchyRevision();
        if (record.foundAtHierarchy != hierarchy || record.foundAtBodies != bodiesRevision) {
            record.foundBody = FindBodyFor(record);
            record.foundAtHierarchy = hierarchy;
            record.foundAtBodies = bodiesRevision;
        }
        return record.foundBody;
    }
    BodyRecord* FindBodyFor(const ColliderRecord& record) const;
    void Attach(ColliderRecord& record, BodyRecord* body);
    void Detach(ColliderRecord& record);
    void BuildShape(ColliderRecord& record);
    void ComputeMassFrame(BodyRecord& body);
    void AddOwnObject(ColliderRecord& record);
    void Rebuild(BodyRecord& body);
    void BuildPending();
    void CloseGapsInColliders();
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
