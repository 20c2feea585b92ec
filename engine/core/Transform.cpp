/*
 * Turns a stored local pose into world values and back. Reads climb the parent chain recursively,
 * one level at a time, and cache nothing. World setters go the other way: they express the value
 * relative to the parent, store it as local and call Touch, which is what ChangedSince looks at.
 * Moving and turning methods build on those setters, and the rest walks or reorders the tree.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

Vector3 Transform::position() const {
    // The parent's scale counts too: under an unrotated parent at (10, 0, 0) with scale 2, a local
    // (1, 0, 0) lies at (12, 0, 0).
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& position) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    Touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
    Quaternion normalized = glm::normalize(rotation);
    localRotation_ =
        parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * normalized) : normalized;
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    Vector3 inParent = localPosition_ + localRotation_ * (localScale_ * localPoint);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    // Undoes TransformPoint from the root down: the ancestors first, then this level's position,
    // rotation and scale.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
    Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // A scale of 0 flattens its axis, so the coordinate cannot be recovered; 0 stands in for an
    // infinity or NaN.
    auto safeDivide = [](float value, float by) { return by == 0.0f ? 0.0f : value / by; };
    return {safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
            safeDivide(unrotated.z, localScale_.z)};
}

Vector3 Transform::TransformDirection(const Vector3& localDirection) const {
    return rotation() * localDirection;
}

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

Vector3 Transform::TransformVector(const Vector3& localVector) const {
    // Subtracting the image of the origin cancels the translations and leaves rotation and scale.
    return TransformPoint(localVector) - TransformPoint(Vec3::zero);
}

Vector3 Transform::InverseTransformVector(const Vector3& worldVector) const {
    return InverseTransformPoint(worldVector) - InverseTransformPoint(Vec3::zero);
}

void Transform::Translate(const Vector3& offset, Space relativeTo) {
    Vector3 worldOffset = relativeTo == Space::Self ? TransformDirection(offset) : offset;
    SetPosition(position() + worldOffset);
}

void Transform::Rotate(const Vector3& degrees, Space relativeTo) {
    Quaternion turn = Euler(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    Vector3 worldAxis = relativeTo == Space::Self ? TransformDirection(axis) : axis;
    SetRotation(AngleAxis(degrees, worldAxis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion turn = AngleAxis(degrees, axis);
    // Turns the offset from the point, then adds it back: 180 degrees about y through the origin
    // takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 direction = worldPoint - position();
    // Practically at the point there is no direction to face, so the rotation stays as it is.
    if (glm::length(direction) > 1e-9f) SetRotation(LookRotation(direction, worldUp));
}

Transform& Transform::root() {
    Transform* top = this;
    while (top->parent_) top = top->parent_;
    return *top;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    gameObject_->SetParent(newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes the first child matching each part, without going back to try a later one of the same
// name. Empty parts are skipped, so "a//b" acts as "a/b", and an empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the removal: of 4 siblings 3 remain, so index 10 becomes 3 and appends.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

}  // namespace engine
