// Bullet shapes built from the colliders' descriptions, and the few exact tests the sphere
// overlap needs.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/backend/PhysicsBackend.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kSmallest = 1e-4f;  // no shape is thinner than this (metres)
constexpr float kPi = 3.14159265358979f;

float MaxComponent(const Vector3& v) {
    return std::max({v.x, v.y, v.z});
}

// Bullet wants the distance between the cap centres, while geometry.height runs from tip to tip.
// With height 2, radius 0.5 and scale 1 the cylinder is 2 - 2 * 0.5 = 1. A height under twice the
// radius gives 0, which leaves a ball.
std::unique_ptr<btCollisionShape> BuildCapsule(const ColliderGeometry& geometry,
                                               const Vector3& scale) {
    int axis = std::clamp(geometry.direction, 0, 2);
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, scale[i]);
    float radius = std::max(kSmallest, geometry.radius * across);
    float cylinder = std::max(0.0f, geometry.height * scale[axis] - 2 * radius);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

std::unique_ptr<btCollisionShape> BuildMesh(ColliderRecord& record,
                                            const ColliderGeometry& geometry,
                                            const Vector3& scale) {
    const std::vector<Vector3>& vertices = *geometry.vertices;
    const std::vector<int>& triangles = *geometry.triangles;
    auto mesh = std::make_unique<btTriangleMesh>();
    auto valid = [&](int index) { return index >= 0 && index < static_cast<int>(vertices.size()); };
    // Indices are taken in threes and a leftover one or two are ignored, so 7 indices make 2
    // triangles. A triangle naming a vertex out of range is dropped alone and the rest of the mesh
    // is kept.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (!valid(a) || !valid(b) || !valid(c)) continue;
        mesh->addTriangle(ToBullet(vertices[a] * scale), ToBullet(vertices[b] * scale),
                          ToBullet(vertices[c] * scale));
    }
    if (mesh->getNumTriangles() == 0) {
        Log::Error("MeshCollider on \"" + record.owner->gameObject().name() +
                   "\" has no triangles.");
        return std::make_unique<btEmptyShape>();
    }
    // The shape keeps a pointer to the triangles rather than a copy, so the record takes them over
    // and must hold them as long as the shape lives. Moving the unique_ptr leaves the mesh at the
    // same address.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    record.mesh = std::move(mesh);
    return shape;
}

std::unique_ptr<btCollisionShape> BuildTerrain(ColliderRecord& record,
                                               const ColliderGeometry& geometry,
                                               const Vector3& scale) {
    int columns = geometry.samplesX, rows = geometry.samplesZ;
    if (columns < 2 || rows < 2 ||
        geometry.heights->size() < static_cast<size_t>(columns) * static_cast<size_t>(rows)) {
        Log::Error("TerrainCollider on \"" + record.owner->gameObject().name() +
                   "\" needs at least 2 × 2 samples and samplesX × samplesZ heights.");
        return std::make_unique<btEmptyShape>();
    }
    // Bullet reads the heights through the pointer it is given, so they live in the record, and
    // the vector must not be resized while the shape exists. Samples beyond columns * rows are
    // left out.
    record.heights.assign(geometry.heights->begin(),
                          geometry.heights->begin() + static_cast<long>(columns) * rows);
    for (float& height : record.heights)
        height *= scale.y;
    auto [low, high] = std::minmax_element(record.heights.begin(), record.heights.end());
    auto shape = std::make_unique<btHeightfieldTerrainShape>(columns, rows, record.heights.data(),
                                                             *low, *high, 1, false);
    // Samples start one unit apart, so the scaling is the wanted spacing: 3 columns over a width
    // of 10 sit 10 / 2 = 5 apart. With heights from 0 to 4 the offset is then 5 across and 2 up.
    float width = geometry.size.x * scale.x, length = geometry.size.z * scale.z;
    shape->setLocalScaling(btVector3(width / static_cast<float>(columns - 1), 1.0f,
                                     length / static_cast<float>(rows - 1)));
    // Bullet centres a height field on the middle of its bounds; ours starts at the origin.
    record.shapeOffset = {width / 2, (*low + *high) / 2, length / 2};
    return shape;
}

// The nearer entry of a ray into a sphere, for an origin outside it.
bool RayHitsBall(const btVector3& origin, const btVector3& direction, const btVector3& center,
                 float radius, float& distance) {
    // Solves the quadratic for a unit direction, so its leading factor is 1 and is left out. From
    // 5 away, heading straight at a ball of radius 1, b = -5 and c = 24, the discriminant is 1 and
    // the distance 5 - 1 = 4.
    btVector3 offset = origin - center;
    float b = offset.dot(direction);
    float c = offset.length2() - radius * radius;
    float discriminant = b * b - c;
    if (c <= 0 || b >= 0 || discriminant < 0) return false;
    distance = -b - std::sqrt(discriminant);
    return true;
}

// In the box's own axes: the slab the ray enters last is the face it hits.
bool RayHitsBox(const btVector3& origin, const btVector3& direction, const btVector3& half,
                float& distance, btVector3& normal) {
    float enter = -Physics::Infinity, exit = Physics::Infinity;
    int face = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this slab is between its faces all the way or not at all, so it either
        // misses or the slab sets no limit. Dividing by so small a direction would give no usable
        // distance.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (std::abs(origin[axis]) > half[axis]) return false;
            continue;
        }
        float t1 = (-half[axis] - origin[axis]) / direction[axis];
        float t2 = (half[axis] - origin[axis]) / direction[axis];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            face = axis;
        }
        exit = std::min(exit, t2);
    }
    if (face < 0 || enter > exit || enter < 0) return false;  // missed, or started inside
    distance = enter;
    normal = btVector3(0, 0, 0);
    normal[face] = direction[face] > 0 ? -1.0f : 1.0f;
    return true;
}

// In the capsule's own axes, along `axis` with half length `half` between the cap centres.
bool RayHitsCapsule(const btVector3& origin, const btVector3& direction, int axis, float half,
                    float radius, float& distance, btVector3& normal) {
    btVector3 along(0, 0, 0);
    along[axis] = 1;
    // The point of the middle segment nearest the origin decides whether the ray starts inside.
    // Passing this test also puts the origin outside both cap balls, as RayHitsBall expects.
    float originAlong = std::clamp(origin[axis], -half, half);
    if ((origin - along * originAlong).length2() <= radius * radius) return false;  // inside
    bool found = false;
    auto take = [&](float t, const btVector3& outward) {
        if (t >= 0 && (!found || t < distance)) {
            found = true;
            distance = t;
            normal = outward.normalized();
        }
    };
    // Dropping the part along the axis turns the side into a circle in a plane. The flattened
    // direction is shorter than 1 unless the ray crosses at a right angle, so a stays in the
    // quadratic.
    btVector3 flatOrigin = origin - along * origin[axis];
    btVector3 flatDirection = direction - along * direction[axis];
    float a = flatDirection.length2();
    if (a > 1e-12f) {
        float b = flatOrigin.dot(flatDirection);
        float c = flatOrigin.length2() - radius * radius;
        float discriminant = b * b - a * c;
        if (discriminant >= 0) {
            float t = (-b - std::sqrt(discriminant)) / a;
            btVector3 point = origin + direction * t;
            // The cylinder solved here has no ends; a hit past the cap centres is not on the
            // capsule's side and is left to the balls.
            if (std::abs(point[axis]) <= half) take(t, point - along * point[axis]);
        }
    }
    // Whole balls are tested although half of each lies within the capsule: a ray from outside
    // crosses the real surface first, and take keeps the nearest hit.
    for (float end : {-half, half}) {
        float t = 0;
        if (RayHitsBall(origin, direction, along * end, radius, t))
            take(t, origin + direction * t - along * end);
    }
    return found;
}

}  // namespace

bool RayHitsShape(const btVector3& origin, const btVector3& direction, float reach,
                  const btCollisionShape& shape, const btTransform& pose, float& distance,
                  btVector3& normal, bool& decided) {
    decided = true;
    // The pose only turns and moves, so a distance found in the shape's axes holds in the world
    // too. The transposed basis undoes the rotation.
    btVector3 localOrigin = pose.invXform(origin);
    btVector3 localDirection = pose.getBasis().transpose() * direction;
    bool hit = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = RayHitsBox(localOrigin, localDirection,
                             static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(),
                             distance, normal);
            break;
        case SPHERE_SHAPE_PROXYTYPE: {
            float radius = static_cast<const btSphereShape&>(shape).getRadius();
            hit = RayHitsBall(localOrigin, localDirection, btVector3(0, 0, 0), radius, distance);
            if (hit) normal = (localOrigin + localDirection * distance).normalized();
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            hit = RayHitsCapsule(localOrigin, localDirection, capsule.getUpAxis(),
                                 capsule.getHalfHeight(), capsule.getRadius(), distance, normal);
            break;
        }
        default:
            decided = false;
            return false;
    }
    // A hit past reach counts as none, though distance and normal have been written by then: read
    // them only after a true result.
    if (!hit || distance > reach) return false;
    normal = pose.getBasis() * normal;
    return true;
}

bool ColliderRecord::staticOnly() const {
    return key.kind == ColliderGeometry::Kind::Mesh || key.kind == ColliderGeometry::Kind::Terrain;
}

std::unique_ptr<btCollisionShape> BuildBulletShape(ColliderRecord& record,
                                                   const ColliderGeometry& geometry) {
    // Extents must be positive, so a scale of -2 sizes a shape as 2 does. record.key.scale has to
    // be set before the call.
    Vector3 scale = glm::abs(record.key.scale);
    // What the record holds from an earlier build goes first. A former mesh or terrain shape
    // points into this data and must not be used from here on.
    record.mesh.reset();
    record.heights.clear();
    record.shapeOffset = {0, 0, 0};
    switch (geometry.kind) {
        case ColliderGeometry::Kind::Box: {
            Vector3 half = glm::max(glm::abs(geometry.size) * scale * 0.5f, Vector3(kSmallest));
            return std::make_unique<btBoxShape>(ToBullet(half));
        }
        case ColliderGeometry::Kind::Sphere:
            // A Bullet sphere stays round, so the largest scale wins: radius 0.5 at scale (1, 3,
            // 2) becomes 1.5.
            return std::make_unique<btSphereShape>(
                std::max(kSmallest, std::abs(geometry.radius) * MaxComponent(scale)));
        case ColliderGeometry::Kind::Capsule:
            return BuildCapsule(geometry, scale);
        case ColliderGeometry::Kind::Mesh:
            return BuildMesh(record, geometry, scale);
        case ColliderGeometry::Kind::Terrain:
            return BuildTerrain(record, geometry, scale);
    }
    return std::make_unique<btEmptyShape>();
}

float ShapeVolume(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8 * half.x() * half.y() * half.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape&>(shape).getRadius();
            return 4.0f / 3.0f * kPi * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            float r = capsule.getRadius();
            return kPi * r * r * 2 * capsule.getHalfHeight() + 4.0f / 3.0f * kPi * r * r * r;
        }
        default:
            // Meshes, terrain and empty shapes count as 0 here, so a caller dividing by a total
            // has to allow for that.
            return 0;
    }
}

bool SphereTouchesShape(const btVector3& center, float radius, const btCollisionShape& shape,
                        const btTransform& pose, bool& decided) {
    decided = true;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            btVector3 local = pose.invXform(center);
            // A centre inside the box clamps to itself and is at distance 0, so it touches at any
            // radius. With half extents of 1, a centre at (3, 0, 0) has its nearest point at (1,
            // 0, 0), 2 away.
            btVector3 nearest(std::clamp(local.x(), -half.x(), half.x()),
                              std::clamp(local.y(), -half.y(), half.y()),
                              std::clamp(local.z(), -half.z(), half.z()));
            return (local - nearest).length2() <= radius * radius;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
            return (center - pose.getOrigin()).length2() <= reach * reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // The test stays in world space: a column of the basis is the capsule's axis there,
            // already of unit length, so the dot product is the distance along it.
            btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis());
            btVector3 fromMiddle = center - pose.getOrigin();
            float along =
                std::clamp(fromMiddle.dot(axis), -capsule.getHalfHeight(), capsule.getHalfHeight());
            float reach = radius + capsule.getRadius();
            return (fromMiddle - axis * along).length2() <= reach * reach;
        }
        default:
            decided = false;
            return false;
    }
}

}  // namespace engine
