// Registration of colliders, rigid bodies and wheels, and the assembly of each body from the
// colliders below it: its compound shape, centre of mass and inertia.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/backend/PhysicsBackend.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float kLightest = 1e-7f;  // kilograms; a body is never massless

// The list owns its records, so erasing one also destroys it and the caller's pointer dangles
// afterwards.
template <class T>
void EraseRecord(std::vector<std::unique_ptr<T>>& list, const T* record) {
    std::erase_if(list, [&](const std::unique_ptr<T>& item) { return item.get() == record; });
}

void EraseFrom(std::vector<ColliderRecord*>& list, const ColliderRecord* record) {
    std::erase(list, record);
}

}  // namespace

Collider* BodyRecord::ColliderAt(int childIndex) const {
    // The index matches the order of solids because Rebuild adds the compound's children in that
    // order. A body with a single part may use that part's shape directly, without a compound, so
    // an index outside the list still means that one part.
    if (childIndex >= 0 && childIndex < static_cast<int>(solids.size()))
        return solids[static_cast<size_t>(childIndex)]->owner;
    return solids.size() == 1 ? solids.front()->owner : nullptr;
}

bool BodyRecord::kinematic() const {
    return owner->isKinematic();
}

// --- Colliders ---

void PhysicsWorld::Impl::AddCollider(Collider& collider) {
    if (collider.record()) return;
    auto owned = recordPool.Make(collider, *this, nextSerial++);
    collider.SetRecord(owned.get());
    // Both slots are taken before the record is pushed, so they are its indexes in the two lists.
    // RemoveCollider uses them to clear the entries without searching. The shape is not built here
    // but in BuildPending.
    owned->slot = colliders.size();
    owned->pendingSlot = pendingColliders.size();
    pendingColliders.push_back(owned.get());
    colliders.push_back(std::move(owned));
    anyPending = true;
}

// Turns the waiting colliders into shapes and attaches them. The list is moved aside and the flag
// lowered first, so that a collider registered meanwhile goes into a fresh list and raises the
// flag again.
void PhysicsWorld::Impl::BuildPending() {
    anyPending = false;
    std::vector<ColliderRecord*> waiting = std::move(pendingColliders);
    pendingColliders.clear();
    for (ColliderRecord* each : waiting) {
        // RemoveCollider leaves a null where a collider went away before its turn.
        if (!each) continue;
        ColliderRecord& record = *each;
        record.pending = false;
        Collider& collider = *record.owner;
        // The key comes before Attach, which reads the layer, friction and bounciness from it.
        record.key = KeyOf(collider);
        BuildShape(record);
        if (record.staticOnly() && collider.gameObject().GetComponentInParent<Rigidbody>())
            Log::Error(collider.typeName() + " on \"" + collider.gameObject().name() +
                       "\" stays static: only box, sphere and capsule colliders move with a body.");
        Attach(record, BodyFor(record));
    }
    // The list's room is kept for the next ones.
    waiting.clear();
    if (pendingColliders.empty()) pendingColliders.swap(waiting);
}

// Closes the null entries left by RemoveCollider, keeping the order. Each slot has to be
// renumbered because removal indexes by it: from A, null, C the record C moves from slot 2 to slot
// 1.
void PhysicsWorld::Impl::CloseGapsInColliders() {
    if (gapsInColliders == 0) return;
    std::erase_if(colliders, [](const auto& record) { return !record; });
    for (size_t i = 0; i < colliders.size(); ++i)
        colliders[i]->slot = i;
    gapsInColliders = 0;
}

void PhysicsWorld::Impl::RemoveCollider(Collider& collider) {
    ColliderRecord* record = collider.record();
    if (!record) return;
    ContactTracker::Departure departure = contacts.Forget(collider, *this);
    // Read before Detach, which clears the record's body.
    bool solidPart = record->body && !record->trigger();
    Detach(*record);
    // The body's compound, or the body itself, still points at this shape until Rebuild replaces
    // it, so the shape is kept alive until the end of Flush.
    if (solidPart) retiredShapes.push_back(std::move(record->shape));
    collider.SetRecord(nullptr);
    if (record->pending) pendingColliders[record->pendingSlot] = nullptr;
    // Releases the record but keeps the entry, so the slots of the other colliders stay valid
    // until the gaps are closed.
    colliders[record->slot].reset();
    ++gapsInColliders;
    // Last, once everything is consistent: the reports may change the world again.
    contacts.Deliver(departure);
}

// Walks up from the collider's own object and takes the nearest Rigidbody that is registered with
// this world. One without a record is passed over, which is why AddBody and RemoveBody set the
// record before they look up bodies again.
BodyRecord* PhysicsWorld::Impl::FindBodyFor(const ColliderRecord& record) const {
    if (record.staticOnly()) return nullptr;
    for (const GameObject* object = &record.owner->gameObject(); object;
         object = object->parent()) {
        Rigidbody* body = object->GetComponent<Rigidbody>();
        if (body && body->record() && body->record()->world == this) return body->record();
    }
    return nullptr;
}

void PhysicsWorld::Impl::BuildShape(ColliderRecord& record) {
    // The old shape may still be in use by a compound or a collision object, so it is retired
    // rather than destroyed.
    if (record.shape) retiredShapes.push_back(std::move(record.shape));
    record.shape = BuildBulletShape(record, record.owner->geometry());
    record.shapeStale = false;
}

void PhysicsWorld::Impl::Attach(ColliderRecord& record, BodyRecord* body) {
    // Leaving the old body first keeps a record from standing in two bodies' lists, or twice in
    // one.
    Detach(record);
    record.body = body;
    record.layerBits = 1u << record.key.layer;
    // A solid collider on a body becomes part of that body's shape and needs no collision object
    // of its own; Detach has already taken any old one out of the world. Triggers on a body ride
    // along with their own object, and everything without a body stands alone.
    if (body && !record.trigger()) {
        record.object.reset();
        body->solids.push_back(&record);
        MarkDirty(*body);
        return;
    }
    if (body) body->riders.push_back(&record);
    AddOwnObject(record);
}

void PhysicsWorld::Impl::Detach(ColliderRecord& record) {
    if (BodyRecord* body = record.body) {
        size_t solids = body->solids.size();
        EraseFrom(body->solids, &record);
        EraseFrom(body->riders, &record);
        // Only solids make up the shape and mass, so losing a rider calls for no rebuild.
        if (body->solids.size() != solids) MarkDirty(*body);
        record.body = nullptr;
    }
    // Without a broadphase handle the object is not in Bullet's world, and there is nothing to
    // remove.
    if (record.object && record.object->getBroadphaseHandle()) {
        world.removeCollisionObject(record.object.get());
        NoteStaticChange();
    }
}

void PhysicsWorld::Impl::AddOwnObject(ColliderRecord& record) {
    if (record.shapeStale) BuildShape(record);
    if (!record.object) record.object = objectPool.Make();
    btCollisionObject& object = *record.object;
    object.setCollisionShape(record.shape.get());
    // Bullet keeps a void pointer. Both kinds of record are stored as Actor, so that the pointer
    // can be read back as Actor whichever kind it is.
    object.setUserPointer(static_cast<Actor*>(&record));
    record.kind = record.trigger() ? Actor::Kind::Trigger : Actor::Kind::Static;
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Contacts are still detected for a trigger, but Bullet pushes nothing apart.
    if (record.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |=
        record.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object.setCollisionFlags(flags);
    // Static objects sleep, so that Bullet leaves their bounds alone until we move them.
    object.forceActivationState(record.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    object.setFriction(record.key.friction);
    object.setRestitution(record.key.bounciness);
    if (record.body) {
        record.localPose = PoseInAncestor(record.owner->transform(), record.owner->center,
                                          record.body->owner->transform());
        // An unrotated body at (10, 0, 0) with a trigger at (0, 2, 0) in its axes puts the trigger
        // at (10, 2, 0).
        object.setWorldTransform(ToBullet(record.body->ObjectPose()) * ToBullet(record.localPose));
    } else {
        record.worldPose = WorldPoseOf(record);
        object.setWorldTransform(ToBullet(record.worldPose));
    }
    world.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter,
                             btBroadphaseProxy::AllFilter);
    NoteStaticChange();
    ++addedSinceOptimize;
    stepsSinceAdded = 0;
}

// --- Bodies ---

void PhysicsWorld::Impl::AddBody(Rigidbody& owner) {
    if (owner.record()) return;
    auto owned = std::make_unique<BodyRecord>(owner, *this);
    BodyRecord& body = *owned;
    body.compound = std::make_unique<btCompoundShape>(false, 0);
    // Mass, inertia and the empty compound only satisfy the constructor; ApplyMass sets the real
    // mass before the body enters the world, and Rebuild supplies the shape.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, body.compound.get(),
                                                  btVector3(1, 1, 1));
    body.rigid = std::make_unique<btRigidBody>(info);
    btRigidBody& rigid = *body.rigid;
    rigid.setUserPointer(static_cast<Actor*>(&body));
    rigid.setCollisionFlags(rigid.getCollisionFlags() |
                            btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    rigid.forceActivationState(DISABLE_DEACTIVATION);
    rigid.setDamping(0, 0);  // drag is ours, the same law for every body
    // No gyroscopic torque: a spinning body keeps its axis, as arcade handling expects.
    rigid.setFlags(rigid.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    body.lastPose = ReadPose(owner.transform());
    rigid.setCenterOfMassTransform(ToBullet(body.lastPose));
    owner.SetRecord(&body);
    ++bodiesRevision;
    bodies.push_back(std::move(owned));
    ApplyMass(body);
    world.addRigidBody(&rigid);
    // After addRigidBody, because Bullet gives a dynamic body the world's own gravity when it is
    // added.
    ApplyGravity(body);
    MarkDirty(body);
    for (Collider* collider : owner.gameObject().GetComponentsInChildren<Collider>()) {
        ColliderRecord* record = collider->record();
        // Colliders registered earlier may be static or belong to a body further up, and move here
        // if this body is now their nearest. Pending ones are left to BuildPending, and those
        // under a nested body stay with it.
        if (record && record->world == this && !record->pending && record->body != &body &&
            BodyFor(*record) == &body)
            Attach(*record, &body);
    }
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& owner) {
    BodyRecord* body = owner.record();
    if (!body) return;
    // Velocities are saved while the Bullet body still exists, so the component keeps its motion.
    owner.StoreMotion(ToVector(body->rigid->getLinearVelocity()),
                      ToVector(body->rigid->getAngularVelocity()));
    owner.SetRecord(nullptr);
    ++bodiesRevision;
    world.removeRigidBody(body->rigid.get());
    // Copied because the body's own lists are emptied before the parts find a new place.
    std::vector<ColliderRecord*> parts = body->solids;
    parts.insert(parts.end(), body->riders.begin(), body->riders.end());
    body->solids.clear();
    body->riders.clear();
    // The parts join the next body up, or stay where they are as static colliders.
    for (ColliderRecord* part : parts) {
        // Cleared by hand so that Attach does not detach the part from a body that is about to be
        // destroyed.
        part->body = nullptr;
        Attach(*part, BodyFor(*part));
    }
    EraseRecord(bodies, body);
}

void PhysicsWorld::Impl::MarkDirty(BodyRecord& body) {
    body.shapeDirty = true;
    anyBodyDirty = true;
}

// The order matters: building pending colliders attaches them and marks bodies dirty, rebuilding
// gives those bodies new shapes, and only then does nothing point at the retired ones.
void PhysicsWorld::Impl::Flush() {
    if (anyPending) BuildPending();
    if (anyBodyDirty) {
        anyBodyDirty = false;
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]->shapeDirty) Rebuild(*bodies[i]);
    }
    retiredShapes.clear();
}

void PhysicsWorld::Impl::Rebuild(BodyRecord& body) {
    btRigidBody& rigid = *body.rigid;
    // Read before ComputeMassFrame changes the centre frame, since Bullet holds the pose of the
    // centre of mass and the object's pose follows from both. Line by line below, the object stays
    // put while its centre of mass may move.
    Pose objectPose = body.ObjectPose();
    btVector3 oldCenter = rigid.getCenterOfMassPosition();
    btVector3 velocity = rigid.getLinearVelocity(), spin = rigid.getAngularVelocity();
    // Taken out while its shape and mass change, so that Bullet drops the pairs and contacts found
    // with the old shape.
    world.removeRigidBody(&rigid);

    const Transform& bodyTransform = body.owner->transform();
    for (ColliderRecord* part : body.solids) {
        if (part->shapeStale) BuildShape(*part);
        part->localPose =
            PoseInAncestor(part->owner->transform(), part->owner->center, bodyTransform);
    }
    ComputeMassFrame(body);
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(body.solids.size()));
    uint32_t layers = 0;
    btTransform toBodyFrame = body.centerFrame.inverse();
    for (size_t i = 0; i < body.solids.size(); ++i) {
        ColliderRecord& part = *body.solids[i];
        // Children are placed relative to the centre of mass: with the centre at (0, 1, 0) and
        // unturned axes, a part at (0, 3, 0) sits at (0, 2, 0) in the compound.
        compound->addChildShape(toBodyFrame * ToBullet(part.localPose), part.shape.get());
        part.childIndex = static_cast<int>(i);
        layers |= 1u << part.key.layer;
    }
    body.compound = std::move(compound);
    // One part posed at the centre of mass along its own axes: its shape is the body's shape.
    body.singlePart = body.solids.size() == 1 && !body.owner->customCenterOfMass();
    rigid.setCollisionShape(body.singlePart ? body.solids[0]->shape.get() : body.compound.get());
    body.layerBits = layers;
    ApplyMass(body);
    rigid.setCenterOfMassTransform(ToBullet(objectPose) * body.centerFrame);
    if (!body.kinematic()) {
        // The same motion about the new centre of mass.
        rigid.setLinearVelocity(velocity + spin.cross(rigid.getCenterOfMassPosition() - oldCenter));
        rigid.setAngularVelocity(spin);
    }
    world.addRigidBody(&rigid);
    ApplyGravity(body);
    PlaceRiders(body);
    body.shapeDirty = false;
}

// The parts share the mass by volume. The inertia tensor about the centre of mass is summed
// from the parts' own (turned into the body's axes) and their offsets, then diagonalised: the
// body's frame sits at the centre of mass along the principal axes.
void PhysicsWorld::Impl::ComputeMassFrame(BodyRecord& body) {
    const std::optional<Vector3>& custom = body.owner->customCenterOfMass();
    size_t count = body.solids.size();
    if (count == 0) {
        body.centerFrame =
            btTransform(btMatrix3x3::getIdentity(), ToBullet(custom.value_or(Vec3::zero)));
        body.inertiaPerKg = btVector3(0.4f, 0.4f, 0.4f);  // as a ball of 1 m radius
        return;
    }
    if (count == 1 && !custom) {
        // Its own axes are principal: the body's frame is the part's.
        const ColliderRecord& part = *body.solids[0];
        // Computed for 1 kg, so that ApplyMass can scale it and a change of mass needs no new
        // shape.
        part.shape->calculateLocalInertia(1.0f, body.inertiaPerKg);
        body.centerFrame = ToBullet(part.localPose);
        return;
    }
    std::vector<float> shares(count);
    float total = 0;
    for (size_t i = 0; i < count; ++i)
        total += shares[i] = ShapeVolume(*body.solids[i]->shape);
    // Volumes 1 and 3 give shares 0.25 and 0.75; with the parts at x = 0 and x = 4 the centre lies
    // at x = 3. If no part has volume, all count equally, which avoids dividing by zero.
    for (float& share : shares)
        share = total > 0 ? share / total : 1.0f / static_cast<float>(count);

    btVector3 center(0, 0, 0);
    for (size_t i = 0; i < count; ++i)
        center += ToBullet(body.solids[i]->localPose.position) * shares[i];
    // A custom centre replaces the computed one before the tensor is summed, so the inertia is
    // taken about the custom point.
    if (custom) center = ToBullet(*custom);

    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (size_t i = 0; i < count; ++i) {
        const ColliderRecord& part = *body.solids[i];
        btVector3 own;
        part.shape->calculateLocalInertia(shares[i], own);
        btMatrix3x3 turn(ToBullet(part.localPose.rotation));
        tensor += turn.scaled(own) * turn.transpose();
        btVector3 offset = ToBullet(part.localPose.position) - center;
        // The parallel axis theorem: a share of 0.25 at offset (−3, 0, 0) adds 0.25 · 9 = 2.25 to
        // the y and z moments and nothing to x.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                tensor[r][c] +=
                    shares[i] * ((r == c ? offset.length2() : 0) - offset[r] * offset[c]);
    }
    btMatrix3x3 axes = btMatrix3x3::getIdentity();
    tensor.diagonalize(axes, 1e-5f, 20);
    // Bullet reads a moment of 0 as infinite, and the body could then not be turned about that
    // axis.
    constexpr float kThinnest = 1e-6f;
    body.inertiaPerKg =
        btVector3(std::max(tensor[0][0], kThinnest), std::max(tensor[1][1], kThinnest),
                  std::max(tensor[2][2], kThinnest));
    body.centerFrame = btTransform(axes, center);
}

void PhysicsWorld::Impl::ApplyMass(BodyRecord& body) {
    btRigidBody& rigid = *body.rigid;
    // A mass of 0 would make Bullet treat a dynamic body as static.
    float mass = std::max(body.owner->mass(), kLightest);
    if (body.kinematic()) {
        // A mass of 0 makes Bullet set the static flag, so the flags are corrected after this call
        // and not before.
        rigid.setMassProps(0, btVector3(0, 0, 0));
        // Kinematic, not static: Bullet then works out its velocity from each move.
        rigid.setCollisionFlags(
            (rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
            ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        rigid.setCollisionFlags(rigid.getCollisionFlags() &
                                ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The stored inertia is per kilogram: 0.4 at 5 kg becomes 2 kg·m².
        rigid.setMassProps(mass, body.inertiaPerKg * mass);
    }
    rigid.updateInertiaTensor();
}

void PhysicsWorld::Impl::ApplyKinematic(BodyRecord& body) {
    btRigidBody& rigid = *body.rigid;
    // Taken out and put back so that the pairs it may form are decided again.
    world.removeRigidBody(&rigid);
    ApplyMass(body);
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet derives a kinematic body's velocity from the distance between this transform and the
    // current one. Making them equal keeps an old difference from showing up as a sudden speed.
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    rigid.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    rigid.clearForces();
    world.addRigidBody(&rigid);
    rigid.forceActivationState(DISABLE_DEACTIVATION);
    rigid.activate(true);
    ApplyGravity(body);
}

void PhysicsWorld::Impl::ApplyGravity(BodyRecord& body) {
    btRigidBody& rigid = *body.rigid;
    if (body.owner->useGravity() && !body.kinematic()) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet multiplies the acceleration by the body's current mass, so ApplyMass has to run
        // first: 9.81 m/s² on 2 kg is stored as 19.62 N.
        rigid.setGravity(ToBullet(gravity));
    } else {
        // The flag keeps Bullet from handing out the world's gravity again when the body is added
        // back.
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0, 0, 0));
    }
}

// --- Wheels ---

void PhysicsWorld::Impl::AddWheel(WheelCollider& wheel) {
    // A wheel that already has a world is not listed twice. The list holds plain pointers and owns
    // nothing, so a wheel has to be taken out, as OnDisable does, before it is destroyed.
    if (wheel.world()) return;
    wheels.push_back(&wheel);
    wheel.SetWorld(this);
}

void PhysicsWorld::Impl::RemoveWheel(WheelCollider& wheel) {
    std::erase(wheels, &wheel);
    wheel.SetWorld(nullptr);
}

}  // namespace engine
