#pragma once
// Every scene object of the run: the active scene's and the ones that survive scene loads. The
// world runs the lifecycle (activation, Start, per-frame hooks, destruction at the end of the
// frame) and answers look-ups.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/internal/HookMask.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();

    Scene& activeScene() { return *activeScene_; }
    // Holds the objects marked to survive scene loads.
    Scene& persistentScene() { return persistentScene_; }

    // A new root object, active, in the active scene (or the given one).
    GameObject* CreateObject(std::string name, Scene* scene = nullptr);
    // Removed with OnDisable and OnDestroy at the end of the frame; gets no other hook meanwhile.
    // What is below it goes too, even when moved out before then; a component added to it
    // meanwhile never awakes.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // A root object and everything below it stay when another scene is loaded.
    void DontDestroyOnLoad(GameObject* object);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* FindObject(std::string_view name) const;
    GameObject* FindObjectWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // --- Steps of the frame ---
    void RunPendingStarts();
    void Tick(HookBit hook);
    void FlushDestroyed();

    // --- Building scenes and clones: objects get no hooks until FinishBuild ---
    GameObject* CreateBuildingObject(std::string name, Scene& scene);
    void FinishBuild(const std::vector<GameObject*>& built);
    // Removes objects of a build that failed; none of their hooks has run.
    void DiscardBuilt(const std::vector<GameObject*>& built);
    // Destroys every object of the scene now, with OnDisable and OnDestroy.
    void UnloadObjectsOf(Scene& scene);
    // Destroys every object of both scenes, with OnDisable and OnDestroy (shutting down).
    void UnloadAll();
    void ReplaceActiveScene(std::unique_ptr<Scene> scene);
    void MoveObjects(Scene& from, Scene& to);

    // --- Called by GameObject and Component ---
    void OnActiveSelfChanged(GameObject& object);
    void OnParentChanged(GameObject& object);
    void OnComponentAttached(Component& component);
    void OnEnabledChanged(Component& component);

private:
    void RefreshHierarchy(GameObject& top);
    void Activate(const std::vector<GameObject*>& objects);
    void Deactivate(const std::vector<GameObject*>& objects);
    void ActivateComponent(Component& component);
    void DisableComponent(Component& component);
    void QueueStart(Component& component);
    void DestroyNow(const std::vector<GameObject*>& subtrees, std::vector<Component*> alone);
    void MarkDestroyRequested(GameObject& object);
    static void CollectSubtree(GameObject& top, std::vector<GameObject*>& out);

    Engine& engine_;
    std::unique_ptr<Scene> activeScene_;
    Scene persistentScene_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    uint64_t objectsCreated_ = 0;
    std::vector<Component*> hookLists_[4];
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startsWaiting_;
    // Kept from one change of the hierarchy to the next, so that a change allocates nothing.
    std::vector<GameObject*> refreshSubtree_, refreshActivated_, refreshDeactivated_;
    std::vector<Object*> destroyQueue_;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& object : objects_) {
        if (object->IsDestroyRequested() || object->building_) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        for (const auto& component : object->components())
            if (auto* match = dynamic_cast<T*>(component.get()))
                if (!match->IsDestroyRequested()) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
        if (object->IsDestroyRequested() || object->building_) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        for (const auto& component : object->components())
            if (auto* match = dynamic_cast<T*>(component.get()))
                if (!match->IsDestroyRequested()) found.push_back(match);
    }
    return found;
}

// The look-ups and object operations as the game calls them, on the running engine's world.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}
inline void Destroy(GameObject* object) { World::Current().Destroy(object); }
inline void Destroy(Component* component) { World::Current().Destroy(component); }
inline void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

}  // namespace engine
