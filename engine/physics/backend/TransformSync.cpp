// Keeping Bullet and the Transforms in step: before a step, collider changes and objects moved
// by game code are taken up; after it, dynamic bodies write their poses back.

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/backend/PhysicsBackend.h"

#include <algorithm>

namespace engine {

Pose PoseInAncestor(const Transform& object, const Vector3& localPoint, const Transform& ancestor) {
    Vector3 point = localPoint;
    Quaternion rotation{1, 0, 0, 0};
    for (const Transform* t = &object; t && t != &ancestor; t = t->parent()) {
        point = t->localPosition() + t->localRotation() * (t->localScale() * point);
        rotation = t->localRotation() * rotation;
    }
    return {ancestor.lossyScale() * point, glm::normalize(rotation)};
}

Pose WorldPoseOf(const ColliderRecord& record) {
    const Transform& transform = record.owner->gameObject().transform();
    Quaternion rotation = transform.rotation();
    return {transform.TransformPoint(record.owner->center) + rotation * record.shapeOffset,
            rotation};
}

Pose ReadPose(const Transform& transform) {
    return {transform.position(), transform.rotation()};
}

void PhysicsWorld::Impl::SyncBeforeStep() {
    Flush();
    CloseGapsInColliders();
    std::vector<Collider*> reRegister;
    for (size_t i = 0; i < colliders.size(); ++i)
        CheckCollider(*colliders[i], reRegister);
    // A collider that turned into a trigger (or back) starts afresh: its contacts end first.
    for (Collider* collider : reRegister) {
        RemoveCollider(*collider);
        if (collider->isActiveAndEnabled()) AddCollider(*collider);
    }
    Flush();
    for (auto& body : bodies) {
        Pose now = ReadPose(body->owner->transform());
        if (now != body->lastPose) Teleport(*body, now);
        PlaceRiders(*body);
    }
}

void PhysicsWorld::Impl::CheckCollider(ColliderRecord& record, std::vector<Collider*>& reRegister) {
    // Where it lies and its scale change only with a transform on its way up.
    const Transform& transform = record.owner->gameObject().transform();
    bool moved = transform.ChangedSince(record.checkedAt);
    record.checkedAt = Transform::latestRevision();
    // Most colliders, most steps: nothing about them changed.
    if (!moved && KeyHolds(record.key, *record.owner) && BodyFor(record) == record.body &&
        (record.body || record.object->getBroadphaseHandle()))
        return;
    ShapeKey key = KeyOf(*record.owner, moved ? transform.lossyScale() : record.key.scale);
    if (key.trigger != record.key.trigger) {
        reRegister.push_back(record.owner);
        return;
    }
    BodyRecord* body = BodyFor(record);
    bool reshaped = key != record.key;
    if (reshaped) {
        record.key = key;
        if (record.body && !record.trigger()) {
            record.shapeStale = true;
            MarkDirty(*record.body);
        } else {
            Detach(record);
            BuildShape(record);
        }
    }
    if (body != record.body || (!record.body && !record.object->getBroadphaseHandle())) {
        Attach(record, body);  // moved under another body (or out from under one), or rebuilt
        return;
    }
    if (!moved && !reshaped) return;
    if (!record.body) {
        Pose now = WorldPoseOf(record);
        if (now == record.worldPose) return;
        record.worldPose = now;
        record.object->setWorldTransform(ToBullet(now));
        world.updateSingleAabb(record.object.get());
        NoteStaticChange();
        return;
    }
    Pose local = PoseInAncestor(record.owner->transform(), record.owner->center,
                                record.body->owner->transform());
    if (local == record.localPose) return;
    record.localPose = local;
    if (!record.trigger()) MarkDirty(*record.body);
}

void PhysicsWorld::Impl::Teleport(BodyRecord& body, const Pose& objectPose) {
    // Setting the centre-of-mass transform also resets the one Bullet derives kinematic
    // velocities from, so a kinematic body jumps without pushing.
    body.rigid->setCenterOfMassTransform(ToBullet(objectPose) * body.centerFrame);
    world.updateSingleAabb(body.rigid.get());
    body.lastPose = objectPose;
    PlaceRiders(body);
}

void PhysicsWorld::Impl::MoveKinematic(BodyRecord& body, const Pose& objectPose) {
    body.rigid->setWorldTransform(ToBullet(objectPose) * body.centerFrame);
    world.updateSingleAabb(body.rigid.get());
    body.lastPose = objectPose;
    PlaceRiders(body);
}

void PhysicsWorld::Impl::PlaceRiders(BodyRecord& body) {
    if (body.riders.empty()) return;
    btTransform objectPose = ToBullet(body.ObjectPose());
    for (ColliderRecord* rider : body.riders) {
        rider->object->setWorldTransform(objectPose * ToBullet(rider->localPose));
        world.updateSingleAabb(rider->object.get());
    }
}

void PhysicsWorld::Impl::ApplyDrag(float seconds) {
    for (auto& body : bodies) {
        btRigidBody& rigid = *body->rigid;
        if (!body->kinematic()) {
            float keep = std::clamp(1 - body->owner->drag() * seconds, 0.0f, 1.0f);
            float keepTurning = std::clamp(1 - body->owner->angularDrag() * seconds, 0.0f, 1.0f);
            rigid.setLinearVelocity(rigid.getLinearVelocity() * keep);
            rigid.setAngularVelocity(rigid.getAngularVelocity() * keepTurning);
        }
        body->velocityBeforeStep = ToVector(rigid.getLinearVelocity());
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& body : bodies) {
        if (body->kinematic()) continue;
        Pose pose = body->ObjectPose();
        body->owner->transform().SetPositionAndRotation(pose.position, pose.rotation);
    }
    // Read back once all are written: a body under another moves with its parent's write.
    for (auto& body : bodies) {
        body->lastPose = ReadPose(body->owner->transform());
        PlaceRiders(*body);
    }
}

}  // namespace engine
