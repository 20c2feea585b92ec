/*
 * Implements scene objects that belong to a world. Creation and lookup by name or tag go to the
 * current World, while an instance holds its own active flag, transform and components. Changes
 * are stored on the object first and then reported to the world through OnActiveSelfChanged,
 * OnParentChanged or OnComponentAttached, so those calls come last. Reparenting is the longest
 * path, because child lists, scene and local pose must all follow the new link.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return World::Current().CreateObject(std::move(name));
}

GameObject* GameObject::Find(std::string_view name) { return World::Current().FindObject(name); }

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return World::Current().FindObjectWithTag(tag);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return World::Current().FindObjectsWithTag(tag);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->OnActiveSelfChanged(*this);
}

GameObject* GameObject::parent() const {
    return transform_.parent_ ? &transform_.parent_->gameObject() : nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent()) return;
    // A cycle would keep the subtree walk below from ever ending, so the move is refused before
    // anything changes.
    if (newParent && newParent->transform_.IsChildOf(transform_)) {
        Log::Error("Cannot parent \"" + name_ + "\" under its own descendant \"" +
                   newParent->name_ + "\".");
        return;
    }
    // The world pose is read before the link changes; afterwards the same local values would be
    // seen through the new parent.
    Vector3 worldPosition = transform_.position();
    Quaternion worldRotation = transform_.rotation();
    Vector3 worldScale = transform_.lossyScale();

    if (Transform* old = transform_.parent_) {
        auto& siblings = old->children_;
        // Relies on the parent link and the parent's child list agreeing, since erasing at end()
        // is undefined.
        siblings.erase(std::find(siblings.begin(), siblings.end(), &transform_));
    }
    transform_.parent_ = newParent ? &newParent->transform_ : nullptr;
    Transform::NoteHierarchyChange();
    transform_.Touch();
    if (newParent) {
        newParent->transform_.children_.push_back(&transform_);
        // A child lives in its parent's scene.
        std::vector<Transform*> stack{&transform_};
        // The stack reaches all descendants, not just direct children. Detaching to null skips
        // this, so the object keeps its scene.
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject().scene_ = newParent->scene_;
            for (Transform* c : t->children_) stack.push_back(c);
        }
    }
    if (worldPositionStays) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
        Vector3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3::one;
        // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis keeps the
        // world value.
        auto safeDivide = [](float value, float by) { return by == 0.0f ? value : value / by; };
        transform_.SetLocalScale({safeDivide(worldScale.x, parentScale.x),
                                  safeDivide(worldScale.y, parentScale.y),
                                  safeDivide(worldScale.z, parentScale.z)});
    }
    world_->OnParentChanged(*this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    return Attach(type.create(), type.hooks, &type);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, uint32_t hooks,
                              const TypeInfo* type) {
    component->gameObject_ = this;
    component->hooks_ = hooks;
    component->type_ = type;
    // Taken before the move below, which leaves the unique_ptr empty.
    Component* attached = component.get();
    components_.push_back(std::move(component));
    world_->OnComponentAttached(*attached);
    return attached;
}

const TypeInfo* FindRegisteredType(const std::type_info& type) {
    return Engine::Current().types().Find(type);
}

}  // namespace engine
