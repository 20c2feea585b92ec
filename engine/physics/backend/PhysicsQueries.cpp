// Ray casts and sphere overlaps against the physics world, and the static Physics calls that
// ask the current one.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/backend/PhysicsBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Works in two stages: the broadphase offers the objects whose boxes lie near the ray or sphere,
// then a callback object filters them, tests the exact shapes and keeps what it found. The static
// calls fetch the current world, turn the signed layer mask into an unsigned one and hand over to
// its Impl, or give a fixed answer when there is no world. Impl checks the arguments, calls Flush
// before it reads the broadphase, cuts the length down to the world's bounds, runs the callback
// and copies the winner into the RaycastHit. Apart from the queries, a process-wide counter
// records static changes.
PhysicsWorld::Impl* CurrentImpl() {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? &world->impl() : nullptr;
}

// The layer becomes a single mask bit, so layer 3 gives 8. The shift is only defined for layers 0
// to 31.
uint32_t LayerBit(const Collider& collider) {
    return 1u << collider.record()->key.layer;
}

// Each shape a query meets in one broadphase proxy, with its collider and world pose, passing
// over triggers (unless asked), layers outside the mask and the body the query is made from. A
// body's parts count by their own layers.
template <class Visit>
void ForEachShape(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers, const Actor* ignore,
                  Visit&& visit) {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const Actor* actor = ActorOf(object);
    // For a body this is just a first sieve over the whole actor, since its parts are each tested
    // again below. For the other kinds it is the only layer test.
    if (!actor || (actor->layerBits & mask) == 0) return;
    if (actor->kind == Actor::Kind::Trigger && !triggers) return;
    // Compares the bodies and not the actors, so that other actors tied to the same body are
    // passed over too. An actor without a body is never skipped here, even when ignore has none
    // either.
    if (ignore && actor->body && actor->body == ignore->body) return;
    if (actor->kind != Actor::Kind::Body) {
        // An actor that is not a body carries one shape, posed by the object itself. The collider
        // passed on may be null, so the visitors check it before they keep a hit.
        visit(actor->ColliderAt(-1), *object->getCollisionShape(), object->getWorldTransform(),
              *object);
        return;
    }
    // The cast holds only because every kind but Body has returned above.
    const auto* body = static_cast<const BodyRecord*>(actor);
    for (size_t i = 0; i < body->solids.size(); ++i) {
        // The index ties solids and PartPose together: part i is posed relative to the body, and
        // the body's world transform is applied on top. Each part is visited alone, so the hit can
        // name the collider that was met and not just the body.
        const ColliderRecord& part = *body->solids[i];
        if (LayerBit(*part.owner) & mask)
            visit(part.owner, *part.shape, object->getWorldTransform() * body->PartPose(i),
                  *object);
    }
}

// The closest hit along a ray among the broadphase's candidates, passing over triggers (unless
// asked), layers outside the mask and the body cast from. Boxes, spheres and capsules are hit
// exactly; meshes and terrain by Bullet's own ray test. A body's parts count by their own
// layers.
class ClosestHit final : public btBroadphaseRayCallback {
public:
    // Expects unit to have length 1, because the distances kept here are measured along it.
    // Starting best_ at reach makes the length limit and the closest hit so far one and the same
    // test.
    ClosestHit(const btVector3& from, const btVector3& unit, float reach, uint32_t mask,
               bool triggers, const Actor* ignore)
        : from_(from),
          unit_(unit),
          reach_(reach),
          best_(reach),
          mask_(mask),
          triggers_(triggers),
          ignore_(ignore) {
        for (int axis = 0; axis < 3; ++axis) {
            // The broadphase's ray walk reads these inherited fields to clip the ray against its
            // boxes, so they must be set before rayTest. A zero component gets a huge inverse in
            // place of a division by zero: a direction of (0, -1, 0) gives BT_LARGE_FLOAT, -1,
            // BT_LARGE_FLOAT, with only the middle sign set.
            m_rayDirectionInverse[axis] = unit[axis] == 0 ? BT_LARGE_FLOAT : 1 / unit[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        // With a unit direction the walk's parameter is a distance, so the limit is simply the
        // reach.
        m_lambda_max = reach;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        ForEachShape(
            proxy, mask_, triggers_, ignore_,
            [this](Collider* collider, const btCollisionShape& shape, const btTransform& pose,
                   btCollisionObject& object) { Consider(collider, shape, pose, object); });
        return true;
    }

    Collider* collider() const { return collider_; }
    // Still the full reach when nothing was hit, so collider() has to be asked first.
    float distance() const { return best_; }
    btVector3 normal() const { return normal_; }

private:
    // Tries the exact test first and falls back on Bullet when that test leaves decided false.
    // Candidates come in no promised order, so each must beat best_; on a tie the earlier one
    // stays, and a hit at exactly the reach does not count.
    void Consider(Collider* collider, const btCollisionShape& shape, const btTransform& pose,
                  btCollisionObject& object) {
        float distance = 0;
        btVector3 normal(0, 1, 0);
        bool decided = false;
        bool hit = RayHitsShape(from_, unit_, best_, shape, pose, distance, normal, decided);
        if (!decided) hit = BulletRay(object, distance, normal);
        if (hit && collider && distance < best_) {
            best_ = distance;
            collider_ = collider;
            normal_ = normal;
        }
    }

    // Casts over the whole reach_ and not just up to best_, so the fraction must be scaled by
    // reach_ as well: with a reach of 50, a fraction of 0.2 is a distance of 10. The caller then
    // compares that with best_.
    bool BulletRay(btCollisionObject& object, float& distance, btVector3& normal) const {
        btVector3 to = from_ + unit_ * reach_;
        btCollisionWorld::ClosestRayResultCallback result(from_, to);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                        btTransform(btQuaternion::getIdentity(), to), &object,
                                        object.getCollisionShape(), object.getWorldTransform(),
                                        result);
        if (!result.hasHit()) return false;
        distance = result.m_closestHitFraction * reach_;
        normal = result.m_hitNormalWorld;
        return true;
    }

    btVector3 from_;
    btVector3 unit_;
    float reach_;
    float best_;
    uint32_t mask_;
    bool triggers_;
    const Actor* ignore_;
    Collider* collider_ = nullptr;
    btVector3 normal_{0, 1, 0};
};

// How far along the ray (from its origin) it leaves the box; false when it misses the box.
bool ExitDistance(const btVector3& origin, const btVector3& direction, const btVector3& low,
                  const btVector3& high, float& exit) {
    float enter = 0;
    exit = Physics::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray nearly parallel to these two faces never crosses them, so it either lies between
        // them all the way or misses. Dividing by such a small component would give useless
        // distances.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
            continue;
        }
        float t1 = (low[axis] - origin[axis]) / direction[axis];
        float t2 = (high[axis] - origin[axis]) / direction[axis];
        enter = std::max(enter, std::min(t1, t2));
        exit = std::min(exit, std::max(t1, t2));
    }
    return enter <= exit;
}

// Every collider reached by a sphere, from the broadphase's candidates.
class SphereGather final : public btBroadphaseAabbCallback {
public:
    SphereGather(PhysicsWorld::Impl& world, const btVector3& center, float radius, uint32_t mask,
                 bool triggers, std::vector<Collider*>& results)
        : world_(world),
          center_(center),
          radius_(radius),
          mask_(mask),
          triggers_(triggers),
          results_(results) {}

    // Repeats the layer and trigger filters of ForEachShape, without a body to ignore, so a change
    // to the filters belongs in both places. A body adds one entry for each part touched, so a
    // caller may find several colliders of the same body in the results.
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const Actor* actor = ActorOf(object);
        if (!actor || (actor->layerBits & mask_) == 0) return true;
        if (actor->kind == Actor::Kind::Trigger && !triggers_) return true;
        if (actor->kind != Actor::Kind::Body) {
            Collider* collider = actor->ColliderAt(-1);
            if (Touches(*object, *object->getCollisionShape(), object->getWorldTransform()))
                results_.push_back(collider);
            return true;
        }
        const auto* body = static_cast<const BodyRecord*>(actor);
        for (size_t i = 0; i < body->solids.size(); ++i) {
            const ColliderRecord& part = *body->solids[i];
            if (!(LayerBit(*part.owner) & mask_)) continue;
            btTransform pose = object->getWorldTransform() * body->PartPose(i);
            if (Touches(*object, *part.shape, pose)) results_.push_back(part.owner);
        }
        return true;
    }

private:
    bool Touches(btCollisionObject& object, const btCollisionShape& shape,
                 const btTransform& pose) {
        bool decided = false;
        // The result only counts once decided is set; otherwise the contact test gives the answer.
        bool touches = SphereTouchesShape(center_, radius_, shape, pose, decided);
        return decided ? touches : ProbeTouches(object);
    }

    // Meshes and terrain: Bullet's own contact test against a probe sphere.
    bool ProbeTouches(btCollisionObject& object) {
        struct AnyContact : btCollisionWorld::ContactResultCallback {
            bool found = false;
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int,
                                     int, const btCollisionObjectWrapper*, int, int) override {
                // Bullet can also report points where the shapes are still slightly apart, with a
                // positive distance. Only zero or less is a real touch.
                if (point.getDistance() <= 0) found = true;
                return 0;
            }
        };
        btSphereShape probeShape(radius_);
        btCollisionObject probe;
        probe.setCollisionShape(&probeShape);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), center_));
        AnyContact contact;
        world_.world.contactPairTest(&probe, &object, contact);
        return contact.found;
    }

    PhysicsWorld::Impl& world_;
    btVector3 center_;
    float radius_;
    uint32_t mask_;
    bool triggers_;
    // The caller's own vector, filled in place, so it must outlive this object.
    std::vector<Collider*>& results_;
};

// The first collider a sphere meets on its way, among the broadphase's candidates over the
// swept box: Bullet's convex sweep for each shape, and a sphere already touching a shape at the
// start meets it there. Filters as ClosestHit does.
class SphereSweep final : public btBroadphaseAabbCallback {
public:
    SphereSweep(const btVector3& from, const btVector3& unit, float reach, float radius,
                uint32_t mask, bool triggers, const Actor* ignore)
        : from_(from),
          unit_(unit),
          reach_(reach),
          radius_(radius),
          best_(reach),
          mask_(mask),
          triggers_(triggers),
          ignore_(ignore),
          sphere_(radius) {}

    bool process(const btBroadphaseProxy* proxy) override {
        ForEachShape(
            proxy, mask_, triggers_, ignore_,
            [this](Collider* collider, const btCollisionShape& shape, const btTransform& pose,
                   btCollisionObject& object) { Consider(collider, shape, pose, object); });
        return true;
    }

    Collider* collider() const { return collider_; }
    float distance() const { return best_; }
    btVector3 point() const { return point_; }
    btVector3 normal() const { return normal_; }

private:
    void Consider(Collider* collider, const btCollisionShape& shape, const btTransform& pose,
                  btCollisionObject& object) {
        if (!collider) return;
        bool decided = false;
        // An undecided answer is not taken as a touch but left to the sweep below. A start in
        // contact has no surface point or normal from a sweep, so the hit is given distance 0, the
        // sphere's centre as its point and a normal facing back along the path.
        if (SphereTouchesShape(from_, radius_, shape, pose, decided) && decided) {
            Keep(collider, 0, from_, -unit_);
            return;
        }
        // Sweeps only as far as the best hit so far, which makes each later sweep shorter, and the
        // fraction is therefore scaled by best_ and not by the reach. With a best of 20, a
        // fraction of 0.25 gives 5, and the next shape is swept over 5 alone.
        btVector3 to = from_ + unit_ * best_;
        btCollisionWorld::ClosestConvexResultCallback result(from_, to);
        // Takes the shape and pose apart from the object, so a single part of a body can be swept
        // on its own.
        btCollisionWorld::objectQuerySingle(
            &sphere_, btTransform(btQuaternion::getIdentity(), from_),
            btTransform(btQuaternion::getIdentity(), to), &object, &shape, pose, result, 0);
        if (result.hasHit())
            Keep(collider, result.m_closestHitFraction * best_, result.m_hitPointWorld,
                 result.m_hitNormalWorld);
    }

    void Keep(Collider* collider, float distance, const btVector3& point, const btVector3& normal) {
        // The first hit is taken at any distance, even one equal to best_. Without the collider_
        // check a cast of length 0 could never report a shape it already touches, since 0 >= 0
        // would turn it away.
        if (collider_ && distance >= best_) return;
        best_ = distance;
        collider_ = collider;
        point_ = point;
        normal_ = normal;
    }

    btVector3 from_;
    btVector3 unit_;
    float reach_;
    float radius_;
    float best_;
    uint32_t mask_;
    bool triggers_;
    const Actor* ignore_;
    btSphereShape sphere_;
    Collider* collider_ = nullptr;
    btVector3 point_{0, 0, 0};
    btVector3 normal_{0, 1, 0};
};

}  // namespace

// Null when the hit holds no collider.
GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

bool PhysicsWorld::Impl::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                 uint32_t layerMask, QueryTriggers triggers, const Actor* ignore,
                                 RaycastHit* hit) {
    float length = glm::length(direction);
    // Written as negated comparisons so that NaN fails as well as zero and negative values. An
    // infinite maxDistance passes and is cut down below.
    if (!(length > 0) || !(maxDistance > 0) || std::isnan(maxDistance)) return false;
    Flush();
    btVector3 from = ToBullet(origin);
    btVector3 unit = ToBullet(direction / length);
    // An endless ray ends where the world does, which keeps the hit distance precise.
    btVector3 low, high;
    broadphase.getBroadphaseAabb(low, high);
    float exit = 0;
    // The bounds are widened by 1 on every side, so a surface on the very edge is not cut off and
    // a flat world still has some depth. A ray that never enters them can hit nothing. If the
    // world ends at x = 99, an endless ray from x = 0 towards +x gets a reach of 100.
    if (!ExitDistance(from, unit, low - btVector3(1, 1, 1), high + btVector3(1, 1, 1), exit))
        return false;
    float reach = std::min(maxDistance, exit);
    ClosestHit result(from, unit, reach, layerMask, triggers == QueryTriggers::Collide, ignore);
    broadphase.rayTest(from, from + unit * reach, result);
    if (!result.collider()) return false;
    // Null when the caller only wants a yes or no. On a miss the hit is left untouched.
    if (hit) {
        Collider& collider = *result.collider();
        hit->distance = result.distance();
        hit->point = origin + ToVector(unit) * hit->distance;
        hit->normal = ToVector(result.normal().normalized());
        hit->collider = &collider;
        // A collider with no body leaves rigidbody null, and the transform is then the collider's
        // own; otherwise it is the body's, even when the collider sits on another object.
        hit->rigidbody = collider.record()->body ? collider.record()->body->owner : nullptr;
        hit->transform = hit->rigidbody ? &hit->rigidbody->transform() : &collider.transform();
    }
    return true;
}

int PhysicsWorld::Impl::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                      QueryTriggers triggers, std::vector<Collider*>& results) {
    // Cleared before the radius is checked, so a negative or NaN radius also leaves an empty list.
    // A radius of 0 is allowed and asks about a single point.
    results.clear();
    if (!(radius >= 0)) return 0;
    Flush();
    btVector3 middle = ToBullet(center);
    btVector3 reach(radius, radius, radius);
    SphereGather gather(*this, middle, radius, layerMask, triggers == QueryTriggers::Collide,
                        results);
    // The box around the sphere also takes in shapes near its corners; the gather's own test drops
    // those the sphere does not reach.
    broadphase.aabbTest(middle - reach, middle + reach, gather);
    return static_cast<int>(results.size());
}

bool PhysicsWorld::Impl::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                    float maxDistance, uint32_t layerMask, QueryTriggers triggers,
                                    const Actor* ignore, RaycastHit& hit) {
    float length = glm::length(direction);
    // Unlike Raycast, a maxDistance of 0 is accepted, and then only shapes touched at the start
    // can be hit. The radius must be above 0.
    if (!(length > 0) || !(radius > 0) || !(maxDistance >= 0) || std::isnan(maxDistance))
        return false;
    Flush();
    btVector3 from = ToBullet(origin);
    btVector3 unit = ToBullet(direction / length);
    btVector3 low, high;
    broadphase.getBroadphaseAabb(low, high);
    float exit = 0;
    // The sphere can touch something at the edge of the world while its centre is still a radius
    // outside, so the margin grows with the radius.
    btVector3 margin(radius + 1, radius + 1, radius + 1);
    if (!ExitDistance(from, unit, low - margin, high + margin, exit)) return false;
    float reach = std::min(maxDistance, exit);
    btVector3 to = from + unit * reach;
    btVector3 swept(radius, radius, radius);
    SphereSweep sweep(from, unit, reach, radius, layerMask, triggers == QueryTriggers::Collide,
                      ignore);
    // The box must cover the sphere at both ends whichever way it moves, hence the minimum and
    // maximum on each axis. From (0, 0, 0) to (10, 0, 0) with radius 1 it runs from (-1, -1, -1)
    // to (11, 1, 1). A diagonal path gives a large box with many candidates off the path, which
    // the sweep itself rejects.
    btVector3 sweptLow = from, sweptHigh = from;
    sweptLow.setMin(to);
    sweptHigh.setMax(to);
    broadphase.aabbTest(sweptLow - swept, sweptHigh + swept, sweep);
    if (!sweep.collider()) return false;
    Collider& collider = *sweep.collider();
    hit.distance = sweep.distance();
    hit.point = ToVector(sweep.point());
    hit.normal = ToVector(sweep.normal().normalized());
    hit.collider = &collider;
    hit.rigidbody = collider.record()->body ? collider.record()->body->owner : nullptr;
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &collider.transform();
    return true;
}

namespace {
// Counted for the whole process, so that a new physics world never repeats an old revision.
uint64_t staticChanges = 0;

// Boxes that merely share a face count as meeting, because only a strict gap on some axis parts
// them. An object without a broadphase proxy meets nothing.
bool BoxesMeet(const btBroadphaseProxy* proxy, const btVector3& low, const btVector3& high) {
    return proxy && !(proxy->m_aabbMin.x() > high.x() || proxy->m_aabbMax.x() < low.x() ||
                      proxy->m_aabbMin.y() > high.y() || proxy->m_aabbMax.y() < low.y() ||
                      proxy->m_aabbMin.z() > high.z() || proxy->m_aabbMax.z() < low.z());
}
}  // namespace

void PhysicsWorld::Impl::NoteStaticChange() {
    ++staticChanges;
}

// Compares broadphase boxes and not shapes, so true means a body may be there, not that it touches
// the region. Riders have objects of their own and are checked apart from the body's. Nothing is
// flushed here, so the answer comes from the boxes as they stand.
bool PhysicsWorld::Impl::AnyBodyWithin(const btVector3& low, const btVector3& high) const {
    for (const auto& body : bodies) {
        if (BoxesMeet(body->rigid->getBroadphaseHandle(), low, high)) return true;
        for (const ColliderRecord* rider : body->riders)
            if (BoxesMeet(rider->object->getBroadphaseHandle(), low, high)) return true;
    }
    return false;
}

// --- As the game asks ---

void Physics::SyncTransforms() {
    if (PhysicsWorld::Impl* world = CurrentImpl()) world->SyncBeforeStep();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggers triggers) {
    PhysicsWorld::Impl* world = CurrentImpl();
    // The cast keeps the bits, so a mask of -1 becomes all 32 layers.
    return world && world->Raycast(origin, direction, maxDistance, static_cast<uint32_t>(layerMask),
                                   triggers, nullptr, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    PhysicsWorld::Impl* world = CurrentImpl();
    return world && world->Raycast(origin, direction, maxDistance, static_cast<uint32_t>(layerMask),
                                   triggers, nullptr, nullptr);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers,
                         const Rigidbody* ignore) {
    PhysicsWorld::Impl* world = CurrentImpl();
    return world && world->SphereCast(origin, radius, direction, maxDistance,
                                      static_cast<uint32_t>(layerMask), triggers,
                                      ignore ? ignore->record() : nullptr, hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> found;
    OverlapSphereNonAlloc(center, radius, found, layerMask, triggers);
    return found;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius,
                                   std::vector<Collider*>& results, int layerMask,
                                   QueryTriggers triggers) {
    // Done here as well as in Impl, so that old results do not survive when there is no world to
    // ask.
    results.clear();
    PhysicsWorld::Impl* world = CurrentImpl();
    if (!world) return 0;
    return world->OverlapSphere(center, radius, static_cast<uint32_t>(layerMask), triggers,
                                results);
}

// Without a current world the call has no effect and nothing is remembered for a later one.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->GetIgnoreLayerCollision(layerA, layerB);
}

Vector3 Physics::gravity() {
    PhysicsWorld* world = PhysicsWorld::Current();
    // With no world the answer is a fixed 9.81 downwards, whatever SetGravity was given before.
    return world ? world->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(const Vector3& acceleration) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(acceleration);
}

// Needs no current world. Only a difference between two readings means anything: a caller can keep
// the value and compare it later to learn whether static changes were noted in between.
uint64_t Physics::staticRevision() {
    return staticChanges;
}

bool Physics::AnyBodyWithin(const Vector3& low, const Vector3& high) {
    PhysicsWorld::Impl* world = CurrentImpl();
    return world && world->AnyBodyWithin(ToBullet(low), ToBullet(high));
}

}  // namespace engine
