/*
 * Owns the game objects and takes their components through life, from Awake to OnDestroy. Objects
 * under construction run no hooks until FinishBuild settles their active flags and activates them;
 * Start waits in pendingStart_ for RunPendingStarts, and Tick calls the per-frame hooks from lists
 * filled on attachment. Destroy just marks and queues; FlushDestroyed later passes the queue to
 * DestroyNow, which runs the last hooks and clears raw pointers out of the lists before freeing
 * anything. Hooks may call back into the world, so flags change before a hook runs and several
 * loops go by index.
 */
#include "engine/core/World.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
// Gives the slot in hookLists_. Whatever has no case of its own shares slot 3 with kHookOnGUI, so
// a new hook needs a case here, an entry in kAllHooks and a call in Tick.
int HookIndex(HookBit hook) {
    switch (hook) {
        case kHookUpdate: return 0;
        case kHookFixedUpdate: return 1;
        case kHookLateUpdate: return 2;
        default: return 3;
    }
}
constexpr HookBit kAllHooks[] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate, kHookOnGUI};
}  // namespace

World::World(Engine& engine)
    : engine_(engine),
      activeScene_(std::make_unique<Scene>(*this, "Untitled", -1)),
      persistentScene_(*this, "DontDestroyOnLoad", -1) {}

// The engine unloads everything first, while the hooks can still reach the world.
World::~World() = default;

void World::UnloadAll() {
    // Objects made by the last hooks go as well, with theirs; an OnDestroy that always makes
    // another object is cut off rather than kept going for ever.
    constexpr int kPasses = 8;
    // An object made by a hook of the persistent scene lands by default in the active scene, which
    // this pass has already emptied; the next pass picks it up.
    for (int pass = 0; pass < kPasses && !objects_.empty(); ++pass) {
        UnloadObjectsOf(*activeScene_);
        UnloadObjectsOf(persistentScene_);
    }
    if (!objects_.empty())
        Log::Error("Objects made while shutting down were dropped without their OnDestroy.");
}

World& World::Current() { return Engine::Current().world(); }

// A null scene means the active one. The world keeps ownership, so the returned pointer is good
// until DestroyNow removes the object.
GameObject* World::CreateObject(std::string name, Scene* scene) {
    GameObject* object = CreateBuildingObject(std::move(name), scene ? *scene : *activeScene_);
    FinishBuild({object});
    return object;
}

GameObject* World::CreateBuildingObject(std::string name, Scene& scene) {
    objects_.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
    GameObject* object = objects_.back().get();
    object->creationOrder_ = ++objectsCreated_;
    // While this is set, attaching, enabling or reparenting runs no hooks, so a whole tree can be
    // put together quietly. FinishBuild or DiscardBuilt has to end that state.
    object->building_ = true;
    return object;
}

void World::FinishBuild(const std::vector<GameObject*>& built) {
    // Cleared on the whole build before any hook runs; otherwise a hook that changed another
    // object of the same build would have its change ignored.
    for (GameObject* object : built) object->building_ = false;
    // Hierarchy flags first, for the whole build, so that hooks see a consistent tree.
    std::vector<GameObject*> nowActive;
    // Parents must come before their children in the list, because a child reads the flag its
    // parent was just given. Under an inactive parent, a child with activeSelf_ set still ends up
    // inactive.
    for (GameObject* object : built) {
        GameObject* parent = object->parent();
        bool parentActive = parent ? parent->activeInHierarchy_ : true;
        object->activeInHierarchy_ = object->activeSelf_ && parentActive;
        if (object->activeInHierarchy_) nowActive.push_back(object);
    }
    Activate(nowActive);
}

// Drops a build that is not to be finished. Components that were never awoken get neither
// OnDisable nor OnDestroy from DestroyNow.
void World::DiscardBuilt(const std::vector<GameObject*>& built) {
    std::vector<GameObject*> sorted = built;
    std::sort(sorted.begin(), sorted.end());
    std::vector<GameObject*> tops;
    // Keeps the objects whose parent lies outside the build. DestroyNow collects everything below
    // them, so listing a child as well would collect it twice.
    for (GameObject* object : built) {
        GameObject* parent = object->parent();
        if (!parent || !std::binary_search(sorted.begin(), sorted.end(), parent))
            tops.push_back(object);
    }
    for (GameObject* top : tops) MarkDestroyRequested(*top);
    DestroyNow(tops, {});
}

void World::Activate(const std::vector<GameObject*>& objects) {
    for (GameObject* object : objects) {
        // The size is read again each time round, since Awake or OnEnable may add components. One
        // that was already activated on attachment passes through ActivateComponent without a
        // second call.
        for (size_t i = 0; i < object->components_.size(); ++i) {
            // A hook may have switched the object off; the components left over are activated when
            // it next becomes active.
            if (!object->activeInHierarchy_) break;
            ActivateComponent(*object->components_[i]);
        }
    }
}

void World::ActivateComponent(Component& component) {
    if (component.IsDestroyRequested()) return;
    // Awake runs once, even for a disabled component, provided its object is being activated. The
    // flag is set first so that a nested call cannot repeat it.
    if (!component.awoken_) {
        component.awoken_ = true;
        component.Awake();
    }
    // Checked after Awake, which may have disabled the component or deactivated its object. live_
    // pairs the hooks: OnDisable follows only an OnEnable that ran.
    if (component.enabled_ && !component.live_ && component.gameObject().activeInHierarchy_) {
        component.live_ = true;
        component.OnEnable();
        QueueStart(component);
    }
}

void World::DisableComponent(Component& component) {
    if (!component.live_) return;
    component.live_ = false;
    component.OnDisable();
}

void World::Deactivate(const std::vector<GameObject*>& objects) {
    for (GameObject* object : objects) {
        for (size_t i = 0; i < object->components_.size(); ++i) {
            Component& component = *object->components_[i];
            DisableComponent(component);
            // Done for components that were not live too, and after OnDisable, so a routine
            // started there is also stopped. Disabling a single component through OnEnabledChanged
            // does not do this.
            engine_.routines().StopAll(component.id());
        }
    }
}

void World::QueueStart(Component& component) {
    // A component switched off and on again before its Start is already queued, and one that has
    // started never queues again.
    if (component.started_ || component.queuedForStart_) return;
    component.queuedForStart_ = true;
    pendingStart_.push_back(&component);
}

// Appends each parent before its children. RefreshHierarchy relies on that order, since it works
// out a child's flag from its parent's new one.
void World::CollectSubtree(GameObject& top, std::vector<GameObject*>& out) {
    out.push_back(&top);
    for (Transform* child : top.transform_.children_) CollectSubtree(child->gameObject(), out);
}

void World::RefreshHierarchy(GameObject& top) {
    // FinishBuild works out the flags of objects still being built.
    if (top.building_) return;
    // The lists are kept for the next change; one made by the hooks below makes its own.
    std::vector<GameObject*> subtree = std::move(refreshSubtree_);
    std::vector<GameObject*> activated = std::move(refreshActivated_);
    std::vector<GameObject*> deactivated = std::move(refreshDeactivated_);
    subtree.clear();
    activated.clear();
    deactivated.clear();
    CollectSubtree(top, subtree);
    for (GameObject* object : subtree) {
        GameObject* parent = object->parent();
        bool active = object->activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
        // Objects whose state stays the same get no hooks: switching off a parent deactivates its
        // active child, but not a child that was already off by itself.
        if (active == object->activeInHierarchy_) continue;
        object->activeInHierarchy_ = active;
        (active ? activated : deactivated).push_back(object);
    }
    Deactivate(deactivated);
    Activate(activated);
    refreshSubtree_ = std::move(subtree);
    refreshActivated_ = std::move(activated);
    refreshDeactivated_ = std::move(deactivated);
}

void World::OnActiveSelfChanged(GameObject& object) { RefreshHierarchy(object); }
void World::OnParentChanged(GameObject& object) {
    // Marked to go with its parent, it still goes when moved out from under it.
    if (object.IsDestroyRequested() &&
        std::find(destroyQueue_.begin(), destroyQueue_.end(), &object) == destroyQueue_.end())
        destroyQueue_.push_back(&object);
    RefreshHierarchy(object);
}

void World::OnComponentAttached(Component& component) {
    // One added to an object that is going (its OnDestroy may add it) goes with it, unawoken.
    if (component.gameObject().IsDestroyRequested()) {
        component.destroyRequested_ = true;
        return;
    }
    // Listed even while inactive or still being built; Tick checks isTicking before each call. A
    // component with several hooks goes into several lists.
    for (HookBit hook : kAllHooks)
        if (component.hooks_ & hook) hookLists_[HookIndex(hook)].push_back(&component);
    GameObject& object = component.gameObject();
    if (!object.building_ && object.activeInHierarchy_) ActivateComponent(component);
}

void World::OnEnabledChanged(Component& component) {
    GameObject& object = component.gameObject();
    // On an inactive object the new setting is merely kept: ActivateComponent reads enabled_ once
    // the object becomes active.
    if (object.building_ || !object.activeInHierarchy_ || component.IsDestroyRequested()) return;
    if (component.enabled_)
        ActivateComponent(component);
    else
        DisableComponent(component);
}

void World::RunPendingStarts() {
    // Components that become enabled during a Start are started in the same pass. The two
    // lists trade places, so that their room is kept from frame to frame.
    std::vector<Component*>& waiting = startsWaiting_;
    waiting.clear();
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* component = pendingStart_[i];
        if (component->IsDestroyRequested()) continue;
        if (!component->live_) {
            // queuedForStart_ stays set, so enabling it again does not queue it twice; it starts
            // in the first pass that finds it live.
            waiting.push_back(component);  // disabled again before it started
            continue;
        }
        component->started_ = true;
        component->queuedForStart_ = false;
        component->Start();
    }
    // The components still waiting become the new queue. The processed list, now behind the
    // reference, is emptied but keeps its capacity.
    pendingStart_.swap(waiting);
    waiting.clear();
}

void World::Tick(HookBit hook) {
    std::vector<Component*>& list = hookLists_[HookIndex(hook)];
    // By index: a hook may add components (they have not started, so they are skipped).
    for (size_t i = 0; i < list.size(); ++i) {
        Component* component = list[i];
        if (!component->isTicking()) continue;
        switch (hook) {
            case kHookUpdate: component->Update(); break;
            case kHookFixedUpdate: component->FixedUpdate(); break;
            case kHookLateUpdate: component->LateUpdate(); break;
            case kHookOnGUI: component->OnGUI(); break;
        }
    }
}

// Marks everything below as well, so a later Destroy on a child or on one of its components
// returns at once and queues nothing.
void World::MarkDestroyRequested(GameObject& object) {
    object.destroyRequested_ = true;
    for (auto& component : object.components_) component->destroyRequested_ = true;
    for (Transform* child : object.transform_.children_) MarkDestroyRequested(child->gameObject());
}

// The object stays in memory and in the hook lists until FlushDestroyed, so loops that are running
// can still hold pointers to it. Null and repeated requests do nothing.
void World::Destroy(GameObject* object) {
    if (!object || object->IsDestroyRequested()) return;
    MarkDestroyRequested(*object);
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->IsDestroyRequested()) return;
    component->destroyRequested_ = true;
    destroyQueue_.push_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent()) {
        Log::Error("DontDestroyOnLoad only works for root objects: \"" + object->name() + "\".");
        return;
    }
    std::vector<GameObject*> subtree;
    // The whole subtree changes scene, so that unloading the active scene, which picks roots by
    // their scene, passes it by.
    CollectSubtree(*object, subtree);
    for (GameObject* each : subtree) each->scene_ = &persistentScene_;
}

void World::FlushDestroyed() {
    while (!destroyQueue_.empty()) {
        // Taking the queue out first lets hooks call Destroy during the work; their requests fill
        // a new queue, handled by the next round of the loop.
        std::vector<Object*> queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<GameObject*> subtrees;
        std::vector<Component*> alone;
        for (Object* target : queue) {
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                // A child queued after its parent goes with the parent.
                bool underQueuedParent = false;
                // Destroying a child and then its parent queues both. Only the parent may be
                // passed on, or the child would be collected twice.
                for (GameObject* p = object->parent(); p; p = p->parent())
                    if (std::find(queue.begin(), queue.end(), p) != queue.end())
                        underQueuedParent = true;
                if (!underQueuedParent) subtrees.push_back(object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                if (!component->gameObject().IsDestroyRequested()) alone.push_back(component);
            }
        }
        DestroyNow(subtrees, std::move(alone));
    }
}

void World::UnloadObjectsOf(Scene& scene) {
    // Collected before anything is destroyed, because DestroyNow removes entries from objects_.
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        if (&object->scene() == &scene && !object->parent()) roots.push_back(object.get());
    }
    for (GameObject* root : roots) MarkDestroyRequested(*root);
    DestroyNow(roots, {});
    // Carries out at once what the hooks asked to destroy, along with any requests already
    // waiting.
    FlushDestroyed();
}

void World::MoveObjects(Scene& from, Scene& to) {
    for (const auto& object : objects_)
        if (object->scene_ == &from) object->scene_ = &to;
}

// Objects point to their scene without owning it, so those of the outgoing scene must be unloaded
// or moved with MoveObjects before this frees it.
void World::ReplaceActiveScene(std::unique_ptr<Scene> scene) { activeScene_ = std::move(scene); }

void World::DestroyNow(const std::vector<GameObject*>& subtrees, std::vector<Component*> alone) {
    std::vector<GameObject*> doomedObjects;
    for (GameObject* top : subtrees) CollectSubtree(*top, doomedObjects);
    std::vector<Component*> doomed = std::move(alone);
    // The set is fixed before any hook runs. A component that a hook adds to a marked object is
    // not in it: it stays out of the hook lists and is freed with its object.
    for (GameObject* object : doomedObjects)
        for (auto& component : object->components_) doomed.push_back(component.get());

    // Every OnDisable comes before the first OnDestroy, and nothing is freed until both rounds are
    // over, so the hooks can still reach the other doomed components.
    for (Component* component : doomed) DisableComponent(*component);
    for (Component* component : doomed)
        if (component->awoken_) component->OnDestroy();
    // After the hooks, so that routines and invokes they started are cancelled as well.
    for (Component* component : doomed) {
        engine_.routines().StopAll(component->id());
        engine_.invokes().Cancel(component->id());
    }

    // Sorted copies serve the binary searches below; the originals keep their parent-first order.
    std::vector<Component*> sortedDoomed = doomed;
    std::sort(sortedDoomed.begin(), sortedDoomed.end());
    auto isDoomed = [&](Component* c) {
        return std::binary_search(sortedDoomed.begin(), sortedDoomed.end(), c);
    };
    std::vector<GameObject*> sortedObjects = doomedObjects;
    std::sort(sortedObjects.begin(), sortedObjects.end());
    auto isDoomedObject = [&](const GameObject* object) {
        return std::binary_search(sortedObjects.begin(), sortedObjects.end(), object);
    };
    // The hooks may have put objects under doomed ones: those go with them, hooks and all.
    std::vector<GameObject*> adopted;
    for (GameObject* object : doomedObjects)
        for (Transform* child : object->transform_.children_)
            if (!isDoomedObject(&child->gameObject())) adopted.push_back(&child->gameObject());
    if (!adopted.empty()) {
        for (GameObject* object : adopted)
            MarkDestroyRequested(*object);
        // The nested call unlinks these from their doomed parents and frees them, so the steps
        // below find no pointers to them.
        DestroyNow(adopted, {});
    }
    // What was asked to go at the end of the frame may be going now, with its scene.
    std::erase_if(destroyQueue_, [&](Object* target) {
        auto* object = dynamic_cast<GameObject*>(target);
        return object ? isDoomedObject(object) : isDoomed(static_cast<Component*>(target));
    });
    // These lists hold plain pointers, so they must be cleaned before the components are freed
    // below.
    for (auto& list : hookLists_) std::erase_if(list, isDoomed);
    std::erase_if(pendingStart_, isDoomed);

    // Components removed alone leave their object; whole subtrees leave the world, and so do
    // doomed objects that the hooks moved under one that stays.
    for (GameObject* object : doomedObjects) {
        GameObject* parent = object->parent();
        // Roots have nothing to unlink, and a child of a doomed parent goes with it. What remains
        // sits under a parent that stays and would be left with a dangling child pointer.
        if (!parent || isDoomedObject(parent)) continue;
        auto& siblings = parent->transform_.children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object->transform_));
        object->transform_.parent_ = nullptr;
        Transform::NoteHierarchyChange();
        object->transform_.Touch();
    }
    for (Component* component : doomed) {
        GameObject& owner = component->gameObject();
        // An owner asked to go by this component's own hooks goes later, without it.
        if (isDoomedObject(&owner)) continue;
        // Frees the component, which its object owns.
        std::erase_if(owner.components_, [&](const auto& c) { return c.get() == component; });
    }
    // Comes last because it frees the objects together with their components, which the steps
    // above still read.
    std::erase_if(objects_, [&](const auto& object) { return isDoomedObject(object.get()); });
}

// Searches in creation order and returns the first match, or null. Inactive objects and those
// marked for destruction are passed over.
GameObject* World::FindObject(std::string_view name) const {
    for (const auto& object : objects_)
        if (object->activeInHierarchy() && !object->IsDestroyRequested() && object->name() == name)
            return object.get();
    return nullptr;
}

// The first active object with the tag, found without building a list: game code asks for it
// every frame.
GameObject* World::FindObjectWithTag(std::string_view tag) const {
    for (const auto& object : objects_)
        if (object->activeInHierarchy() && !object->IsDestroyRequested() && object->tag() == tag)
            return object.get();
    return nullptr;
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects_)
        if (object->activeInHierarchy() && !object->IsDestroyRequested() && object->tag() == tag)
            found.push_back(object.get());
    return found;
}

}  // namespace engine
