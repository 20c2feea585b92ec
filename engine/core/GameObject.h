#pragma once
// A scene object: name, tag, layer, active flag, a transform in a hierarchy, and components.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class Scene;
class World;
struct TypeInfo;

class GameObject final : public Object {
public:
    GameObject(World& world, Scene& scene, std::string name);
    ~GameObject() override;

    // A new active root object in the active scene.
    static GameObject* Create(std::string name = "GameObject");
    // The first active object with this name, in the loaded scenes.
    static GameObject* Find(std::string_view name);
    // The first active object with this tag.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs Awake (the first time) and OnEnable of the enabled components below;
    // deactivating runs OnDisable and ends their routines.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const;
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    Scene& scene() const { return *scene_; }
    World& world() const { return *world_; }
    // Later objects of a world have larger numbers: the order the world keeps its objects in.
    uint64_t creationOrder() const { return creationOrder_; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;

    Component* Attach(std::unique_ptr<Component> component, uint32_t hooks,
                      const TypeInfo* type);
    void CollectComponents(const std::type_info* type, bool includeInactive, bool firstOnly,
                           std::vector<Component*>& out) const;

    World* world_;
    uint64_t creationOrder_ = 0;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool building_ = false;  // set while a scene or clone is being built: no hooks yet
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/internal/HookMask.h"

namespace engine {

const TypeInfo* FindRegisteredType(const std::type_info& type);

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::make_unique<T>(), HookMask<T>(), FindRegisteredType(typeid(T))));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_)
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_)
        if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children()) {
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy_) return found;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (Transform* child : transform_.children()) {
        for (T* below : child->gameObject().GetComponentsInChildren<T>(includeInactive))
            found.push_back(below);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* object = this; object; object = object->parent())
        if (T* found = object->GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace engine
