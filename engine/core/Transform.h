#pragma once
// Position, rotation and scale of a scene object, local to its parent. World values are derived
// from the chain of parents on each read.

#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position) {
        localPosition_ = position;
        Touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation) {
        localRotation_ = glm::normalize(rotation);
        Touch();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale) {
        localScale_ = scale;
        Touch();
    }
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }

    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    // Scale in world axes, exact while no parent is rotated against a non-uniform scale.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const { return rotation() * Vec3::forward; }
    Vector3 right() const { return rotation() * Vec3::right; }
    Vector3 up() const { return rotation() * Vec3::up; }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    // Directions ignore scale; vectors do not.
    Vector3 TransformDirection(const Vector3& localDirection) const;
    Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
    Vector3 TransformVector(const Vector3& localVector) const;
    Vector3 InverseTransformVector(const Vector3& worldVector) const;

    void Translate(const Vector3& offset, Space relativeTo = Space::Self);
    // Euler angles in degrees, about z, then x, then y; Self means about the local axes.
    void Rotate(const Vector3& degrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vec3::up);

    Transform* parent() const { return parent_; }
    // Grows with every change of any object's parent: what a cache of look-ups up or down the
    // hierarchy compares to tell when it may be stale.
    static uint64_t hierarchyRevision() { return hierarchyChanges_; }
    // Every change of a transform's own position, rotation, scale or parent is counted, for all
    // transforms on one count: a cache of world values keeps latestRevision() as it was when it
    // was made and asks ChangedSince(that) whether its transform or one above it changed after.
    static uint64_t latestRevision() { return changes_; }
    bool ChangedSince(uint64_t revision) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->revision_ > revision) return true;
        return false;
    }
    Transform& root();
    // Keeps the world pose when worldPositionStays; a null parent makes a root object.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by a path of names separated by '/', as "Body/Propeller".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    void SetSiblingIndex(int index);

private:
    friend class GameObject;
    friend class World;

    static void NoteHierarchyChange() { ++hierarchyChanges_; }
    void Touch() { revision_ = ++changes_; }

    // Counted for the whole process, so that no world repeats another's revisions.
    static inline uint64_t changes_ = 0;
    static inline uint64_t hierarchyChanges_ = 0;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    uint64_t revision_ = 0;  // latestRevision() at this transform's last change
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
