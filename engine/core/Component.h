#pragma once
// A component: behaviour attached to a scene object. The engine calls its hooks; each hook's
// guarantee is written on its declaration. Hooks are public so that the engine can tell which
// ones a class overrides: the per-frame hooks of a class that does not override them cost
// nothing per frame.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    // The registered type, or null for a class that was never registered.
    const TypeInfo* type() const { return type_; }
    std::string typeName() const;

    bool enabled() const { return enabled_; }
    // Turning a component on or off calls OnEnable / OnDisable at once while its object is
    // active. Routines and delayed calls keep running while a component is disabled.
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy (OnEnable has run, OnDisable has not).
    bool isActiveAndEnabled() const { return live_; }

    // --- Lifecycle hooks, in the order the engine calls them ---
    // Once, when the object is first active; siblings exist but may not have awoken yet.
    virtual void Awake() {}
    // Each time the component becomes enabled with its object active.
    virtual void OnEnable() {}
    // Once, at the start of the first frame in which the component is enabled; every
    // component of the scene has awoken.
    virtual void Start() {}
    // Each physics step, before the step is taken.
    virtual void FixedUpdate() {}
    // Each frame.
    virtual void Update() {}
    // Each frame, after every Update, delayed call and routine.
    virtual void LateUpdate() {}
    // Each frame, in the immediate-mode GUI pass after the scene is drawn.
    virtual void OnGUI() {}
    // Each time the component stops being enabled and active, and before it is destroyed.
    virtual void OnDisable() {}
    // Once, when it is removed at the end of the frame (only if it had awoken).
    virtual void OnDestroy() {}
    // After a physics step: contacts that began or ended with another collider.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // --- Routines: run until their component is destroyed or its object deactivated ---
    // Runs the routine at once up to its first wait. Refused (error log) on an inactive object.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Started and not yet ended or stopped.
    bool IsRoutineRunning(RoutineId id) const;

    // --- Delayed calls of a registered method by name, in scaled game time ---
    void Invoke(std::string_view method, float delaySeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool queuedForStart_ = false;

public:
    // True when the engine should call its per-frame hooks.
    bool isTicking() const { return started_ && live_ && !IsDestroyRequested(); }
};

using Behaviour = Component;

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace engine
