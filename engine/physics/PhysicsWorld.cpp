/*
 * Runs the Bullet simulation behind the engine module and decides which colliders may meet.
 * PhysicsWorld is a thin front over its Impl, and a pointer in this file names the newest world.
 * Two pieces of state steer contacts: the layer masks and each actor's outsideWorld mark, both
 * read by PairFilter when the broadphase proposes a pair. Pairs that already exist follow a
 * changed layer table once RefilterAll has filed the objects anew. Components reach the simulation
 * through records, which Impl's destructor takes away from them again.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/backend/PhysicsBackend.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

PhysicsWorld* current = nullptr;
constexpr int kOptimizeBatch = 64;

// Friction and bounciness of a contact: the average of the two colliders' (Bullet would
// multiply them, and per object rather than per part of a body).
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                      int firstIndex, const btCollisionObjectWrapper* second, int,
                      int secondIndex) {
    Actor* a = ActorOf(first->getCollisionObject());
    Actor* b = ActorOf(second->getCollisionObject());
    // Only a body is made of several parts, so only there does Bullet's child index choose the
    // collider; other actors are asked with -1.
    Collider* ca = a ? a->ColliderAt(a->kind == Actor::Kind::Body ? firstIndex : -1) : nullptr;
    Collider* cb = b ? b->ColliderAt(b->kind == Actor::Kind::Body ? secondIndex : -1) : nullptr;
    // Without a record on both sides the point keeps the values Bullet gave it.
    if (!ca || !cb || !ca->record() || !cb->record()) return false;
    const ShapeKey& ka = ca->record()->key;
    const ShapeKey& kb = cb->record()->key;
    // The settings come from the records' keys, not from the live component fields. Friction 0.6
    // against 0.2 gives 0.4.
    point.m_combinedFriction = 0.5f * (ka.friction + kb.friction);
    point.m_combinedRestitution = 0.5f * (ka.bounciness + kb.bounciness);
    return false;
}

// SetGravity runs whether or not the scene has the setting, so a scene without it gets the default
// back instead of the gravity of the scene before. A malformed value is logged and loading goes
// on.
void ReadSceneGravity(PhysicsWorld& physics, const Scene& scene) {
    Vector3 gravity{0, -9.81f, 0};
    const Json& settings = scene.settings();
    if (settings.contains("gravity")) {
        try {
            ReadFloats(&gravity.x, 3, settings["gravity"]);
        } catch (const FieldError& e) {
            Log::Error("Scene \"" + scene.name() + "\": settings.gravity: " + e.what());
        }
    }
    physics.SetGravity(gravity);
}

// Only adds ignored pairs, so the table must have been reset first. A bad item is logged with its
// index and skipped; the valid ones around it still count.
void ReadSceneLayers(PhysicsWorld& physics, const Scene& scene) {
    const Json& settings = scene.settings();
    if (!settings.contains("ignoreLayerCollisions")) return;
    const Json& pairs = settings["ignoreLayerCollisions"];
    // The type test has to come first: get<int>() is then asked of integers alone.
    auto isLayer = [](const Json& j) {
        return j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < 32;
    };
    // A setting that is no list skips the loop and is reported once below it.
    for (size_t i = 0; pairs.is_array() && i < pairs.size(); ++i) {
        const Json& pair = pairs[i];
        if (pair.is_array() && pair.size() == 2 && isLayer(pair[0]) && isLayer(pair[1])) {
            physics.IgnoreLayerCollision(pair[0].get<int>(), pair[1].get<int>(), true);
            continue;
        }
        Log::Error("Scene \"" + scene.name() + "\": settings.ignoreLayerCollisions item " +
                   std::to_string(i) + ": expected two layers from 0 to 31, got " +
                   DescribeJson(pair));
    }
    if (!pairs.is_array())
        Log::Error("Scene \"" + scene.name() +
                   "\": settings.ignoreLayerCollisions: expected a list of layer pairs.");
}

}  // namespace

// --- The module ---

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()), previous_(current) {
    current = this;
}

// Impl goes first, while this is still the current world, so the components are detached before
// the previous world takes over.
PhysicsWorld::~PhysicsWorld() {
    impl_.reset();
    if (current == this) current = previous_;
}

PhysicsWorld* PhysicsWorld::Current() {
    return current;
}

void PhysicsWorld::FixedStep(float seconds) {
    impl_->Step(seconds);
}

void PhysicsWorld::OnSceneLoaded(Scene& scene) {
    ReadSceneGravity(*this, scene);
    // The reset must come before the scene's own pairs are read, or it would wipe them out. The
    // refilter at the end is needed even for a scene that lists no pairs, since the reset alone
    // may have changed the table.
    impl_->ResetLayers();
    ReadSceneLayers(*this, scene);
    impl_->RefilterAll();
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& acceleration) {
    impl_->gravity = acceleration;
    impl_->world.setGravity(ToBullet(acceleration));
    // Bullet keeps gravity in each rigid body, and its own setGravity reaches active bodies only,
    // so every body is gone over again here.
    for (auto& body : impl_->bodies)
        impl_->ApplyGravity(*body);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("IgnoreLayerCollision: layers run from 0 to 31, got " + std::to_string(layerA) +
                   " and " + std::to_string(layerB) + ".");
        return;
    }
    impl_->SetLayersCollide(layerA, layerB, !ignore);
    // Pairs the broadphase already holds were judged by the old table.
    impl_->RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !impl_->LayersCollide(layerA, layerB);
}

int64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}
float PhysicsWorld::lastStepSeconds() const {
    return impl_->lastStep;
}

// --- The simulation ---

PhysicsWorld::Impl::Impl() {
    // A new world changes what queries can find, so answers cached before it existed must stop
    // matching.
    NoteStaticChange();
    world.setGravity(ToBullet(gravity));
    // Static objects are only moved by us, and we update their bounds when we do.
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    // This hook is a Bullet global shared by all worlds. Bullet calls it only for pairs in which
    // at least one object has the custom material callback flag.
    gContactAddedCallback = CombineMaterials;
    // Overlap is always undone apart from the velocities, so the solver's impulses are the
    // momentum a contact really took, and resting bodies do not creep upwards.
    world.getSolverInfo().m_splitImpulse = 1;
    // Bullet splits off the overlap only for contacts whose distance is not above this threshold.
    // Overlap counts as negative distance, so a huge positive value takes in every contact.
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 1e30f;
    ResetLayers();
}

PhysicsWorld::Impl::~Impl() {
    // The components outlive us: they stop being simulated and keep their settings.
    for (WheelCollider* wheel : wheels)
        wheel->SetWorld(nullptr);
    for (auto& record : colliders) {
        // The list may hold empty slots.
        if (!record) continue;
        record->owner->SetRecord(nullptr);
        if (record->object && record->object->getBroadphaseHandle())
            world.removeCollisionObject(record->object.get());
    }
    for (auto& body : bodies) {
        // The velocities have to be read while the Bullet body exists and stored before the record
        // is cleared. From then on Rigidbody answers from the stored values, and OnEnable passes
        // them on to a later world.
        body->owner->StoreMotion(ToVector(body->rigid->getLinearVelocity()),
                                 ToVector(body->rigid->getAngularVelocity()));
        body->owner->SetRecord(nullptr);
        world.removeRigidBody(body->rigid.get());
    }
    // Bullet's world holds plain pointers to these objects, so they are freed only after the loops
    // above have taken them out of it.
    contacts.Clear();
    colliders.clear();
    bodies.clear();
    NoteStaticChange();
}

void PhysicsWorld::Impl::Step(float seconds) {
    // Game code may have moved or changed colliders since the last step; the wheels and the solver
    // must work on the new state.
    SyncBeforeStep();
    for (size_t i = 0; i < wheels.size(); ++i)
        wheels[i]->Simulate(seconds);
    ApplyDrag(seconds);
    // Exactly one step of the given length: no sub-steps, no interpolation.
    world.stepSimulation(seconds, 0, seconds);
    // Counted before the contacts are reported, so a callback reads the number and length of the
    // step that caused it.
    ++steps;
    lastStep = seconds;
    // Bullet files new objects one by one into trees that answer queries slowly; once a batch
    // (a scene) has settled into them, rebuild the trees in one go.
    if (addedSinceOptimize >= kOptimizeBatch && ++stepsSinceAdded >= 3) {
        // The && leaves stepsSinceAdded alone while fewer than 64 additions wait. With 100 added
        // and that counter at 0, the third step from then on rebuilds the trees.
        broadphase.optimize();
        addedSinceOptimize = 0;
    }
    // Poses are written back before contacts are reported, so that callbacks find Transforms where
    // the step left them.
    WriteBack();
    contacts.AfterStep(*this);
}

// Gives zero for a static collider and for one that is not simulated. The velocity saved before
// the step is the one at which two bodies met; afterwards the solver has already changed it.
Vector3 PhysicsWorld::Impl::VelocityOf(const Collider& collider, bool beforeStep) const {
    const ColliderRecord* record = collider.record();
    if (!record || !record->body) return Vec3::zero;
    if (beforeStep) return record->body->velocityBeforeStep;
    return ToVector(record->body->rigid->getLinearVelocity());
}

// --- Layers ---

bool PhysicsWorld::Impl::LayerBitsCollide(uint32_t a, uint32_t b) const {
    // Both arguments are sets of layers, and one colliding pair among them is enough. With a =
    // 0b101 and b = 0b10, rows 0 and 2 are each tested for bit 1. An empty set collides with
    // nothing.
    for (int layer = 0; a; ++layer, a >>= 1)
        if ((a & 1u) && (layerMasks[static_cast<size_t>(layer)] & b)) return true;
    return false;
}

// Writes both directions because LayerBitsCollide looks only at the rows of its first argument.
// Separating layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
void PhysicsWorld::Impl::SetLayersCollide(int a, int b, bool collide) {
    auto set = [&](int from, int to) {
        uint32_t bit = 1u << to;
        uint32_t& mask = layerMasks[static_cast<size_t>(from)];
        mask = collide ? (mask | bit) : (mask & ~bit);
    };
    set(a, b);
    set(b, a);
}

// Lets every layer collide with every other. Pairs already found are not judged again here; that
// is left to RefilterAll.
void PhysicsWorld::Impl::ResetLayers() {
    layerMasks.fill(~0u);
}

// Bullet asks the pair filter when a pair is added, not on each step. Refreshing an object's proxy
// drops its pairs and finds them anew, which puts them through the filter.
void PhysicsWorld::Impl::RefilterAll() {
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        world.refreshBroadphaseProxy(objects[i]);
}

// --- The bounds of the world ---

namespace {

// The comparison is negated so that NaN, which fails every comparison, counts as outside. A point
// exactly on the limit is inside.
bool InsideWorld(const btVector3& point) {
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(point[axis]) <= BoundedBroadphase::kWorldLimit)) return false;
    return true;
}

// Keeps the broadphase trees free of NaN and infinity. std::clamp would hand NaN back unchanged,
// hence the separate test; infinity it pulls to the limit.
btVector3 IntoWorld(const btVector3& point) {
    constexpr float limit = BoundedBroadphase::kWorldLimit;
    btVector3 inside;
    for (int axis = 0; axis < 3; ++axis)
        inside[axis] = std::isnan(point[axis]) ? limit : std::clamp(point[axis], -limit, limit);
    return inside;
}

// Marks the object that owns the proxy; says so once each time it leaves the world.
void NoteBounds(void* clientObject, bool inside) {
    Actor* actor = ActorOf(static_cast<const btCollisionObject*>(clientObject));
    // Goes on only when the actor crosses the limit in either direction, since setAabb may come
    // here again and again for the same object.
    if (!actor || actor->outsideWorld == !inside) return;
    actor->outsideWorld = !inside;
    if (inside) return;
    Collider* collider = actor->ColliderAt(actor->kind == Actor::Kind::Body ? 0 : -1);
    std::string name = actor->body ? actor->body->owner->gameObject().name()
                       : collider  ? collider->gameObject().name()
                                   : std::string("?");
    Log::Error(
        fmt::format("Physics: \"{}\" reaches past {} m from the origin (or its position "
                    "or size is not finite); it collides with nothing until it is back.",
                    name, BoundedBroadphase::kWorldLimit));
}

}  // namespace

btBroadphaseProxy* BoundedBroadphase::createProxy(const btVector3& aabbMin,
                                                  const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask,
                                                  btDispatcher* dispatcher) {
    // The mark must be set before the proxy is made: Bullet may look for pairs while creating it,
    // and PairFilter reads outsideWorld then.
    NoteBounds(userPtr, InsideWorld(aabbMin) && InsideWorld(aabbMax));
    return btDbvtBroadphase::createProxy(IntoWorld(aabbMin), IntoWorld(aabbMax), shapeType, userPtr,
                                         collisionFilterGroup, collisionFilterMask, dispatcher);
}

void BoundedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                const btVector3& aabbMax, btDispatcher* dispatcher) {
    NoteBounds(proxy->m_clientObject, InsideWorld(aabbMin) && InsideWorld(aabbMax));
    btDbvtBroadphase::setAabb(proxy, IntoWorld(aabbMin), IntoWorld(aabbMax), dispatcher);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    const Actor* a = ActorOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const Actor* b = ActorOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b) return false;
    if (a->outsideWorld || b->outsideWorld) return false;
    if (a->body && a->body == b->body) return false;  // parts of one body
    if (!a->body && !b->body) return false;           // nothing moves
    // A trigger needs only some body in the pair, even a kinematic one. So a kinematic body sets
    // off a static trigger, yet makes no contact with a static floor.
    bool triggerPair = a->kind == Actor::Kind::Trigger || b->kind == Actor::Kind::Trigger;
    if (!triggerPair) {
        // Solid contact needs a dynamic body; kinematic ones only push those.
        bool dynamic = (a->body && !a->body->kinematic()) || (b->body && !b->body->kinematic());
        if (!dynamic) return false;
    }
    return world_.LayerBitsCollide(a->layerBits, b->layerBits);
}

}  // namespace engine
