/*
 * Ties a collider to the physics world while it is enabled and works out its world-space bounds.
 * Enabling adds it to the current world, if there is one; disabling goes through its record to the
 * world that holds it. The bounds need no record: they come from the subclass's geometry(), the
 * center and the transform.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/backend/PhysicsBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Collider::Reflect(TypeBuilder<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (record_) record_->world->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (record_) {
        // Pending changes are flushed before the body is read. Without a record the object
        // hierarchy is searched instead.
        if (record_->pending) record_->world->Flush();
        return record_->body ? record_->body->owner : nullptr;
    }
    return gameObject().GetComponentInParent<Rigidbody>();
}

namespace {

// Spheres and capsules grow with the largest scale across them, as their physics shapes do.
float LargestAcross(const Vector3& scale, int axis) {
    float largest = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) largest = std::max(largest, scale[i]);
    return largest;
}

Bounds CapsuleBounds(const ColliderGeometry& shape, const Transform& transform,
                     const Vector3& center) {
    int axis = std::clamp(shape.direction, 0, 2);
    Vector3 scale = glm::abs(transform.lossyScale());
    float radius = shape.radius * LargestAcross(scale, axis);
    // Half the length between the cap centres: radius 0.5 and height 2 at scale 1 give 0.5. A
    // capsule too short for its caps gives 0, a sphere.
    float halfSegment = std::max(0.0f, shape.height * scale[axis] * 0.5f - radius);
    Vector3 along{0, 0, 0};
    along[axis] = 1;
    // The turned segment's reach along each world axis, plus the radius all round: the upright
    // example gives (0.5, 1, 0.5).
    Vector3 reach = glm::abs(transform.rotation() * along) * halfSegment + Vector3(radius);
    return {transform.TransformPoint(center), reach};
}

Bounds TerrainBounds(const ColliderGeometry& shape, const glm::mat4& toWorld,
                     const Vector3& center) {
    // Without height samples the box is flat, at height 0.
    float low = 0, high = 0;
    if (shape.heights && !shape.heights->empty()) {
        auto [lowest, highest] = std::minmax_element(shape.heights->begin(), shape.heights->end());
        low = *lowest;
        high = *highest;
    }
    return Bounds::FromMinMax(center + Vector3(0, low, 0),
                              center + Vector3(shape.size.x, high, shape.size.z))
        .Transformed(toWorld);
}

}  // namespace

Bounds Collider::bounds() const {
    ColliderGeometry shape = geometry();
    const Transform& pose = transform();
    glm::mat4 toWorld = pose.localToWorldMatrix();
    switch (shape.kind) {
        case ColliderGeometry::Kind::Box:
            // The absolute value keeps the half extents positive for a negative size.
            return Bounds{center, glm::abs(shape.size) * 0.5f}.Transformed(toWorld);
        case ColliderGeometry::Kind::Sphere: {
            Vector3 scale = glm::abs(pose.lossyScale());
            float radius = shape.radius * std::max({scale.x, scale.y, scale.z});
            return {pose.TransformPoint(center), Vector3(radius)};
        }
        case ColliderGeometry::Kind::Capsule:
            return CapsuleBounds(shape, pose, center);
        case ColliderGeometry::Kind::Mesh: {
            if (!shape.vertices || shape.vertices->empty())
                return {pose.TransformPoint(center), Vec3::zero};
            // Starts at the first vertex, as an empty box at the center would wrongly take that
            // point in.
            Bounds box{pose.TransformPoint(center + shape.vertices->front()), Vec3::zero};
            for (const Vector3& vertex : *shape.vertices)
                box.Encapsulate(pose.TransformPoint(center + vertex));
            return box;
        }
        case ColliderGeometry::Kind::Terrain:
            return TerrainBounds(shape, toWorld, center);
    }
    return {pose.TransformPoint(center), Vec3::zero};
}

namespace {
const ComponentType<Collider> registration(PhysicsTypes(), "Collider");
}  // namespace

}  // namespace engine
