#pragma once
// The physics world: an engine module that owns the simulation. Add one to the engine
// (engine.AddModule) and it becomes the current physics world that Rigidbody, the colliders,
// WheelCollider and Physics work with. Components join it when they are enabled, so make it
// before the first scene. Destroy it after the engine's objects; destroyed first, it leaves
// the components still and unharmed.
//
// Each physics step of the frame (after every FixedUpdate) it
//   1. takes up collider changes and Transforms moved by game code (teleports),
//   2. runs the wheels, then applies drag,
//   3. advances the simulation exactly once by the step's seconds (no sub-steps of its own,
//      so a scene and its input always play out the same),
//   4. writes the pose of every dynamic body back to its Transform,
//   5. reports contacts: every OnCollisionEnter and OnTriggerEnter of the step, then every
//      OnCollisionExit and OnTriggerExit.
//
// Scene settings read when a scene loads (see docs/physics.md): "gravity" [x, y, z] (default
// [0, -9.81, 0]) and "ignoreLayerCollisions" [[a, b], ...].

#include "engine/core/Engine.h"

#include <cstdint>
#include <memory>

namespace engine {

class PhysicsWorld final : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The newest physics world still alive, or null.
    static PhysicsWorld* Current();

    void FixedStep(float seconds) override;
    void OnSceneLoaded(Scene& scene) override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& acceleration);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Steps taken so far and the length of the last one.
    int64_t stepCount() const;
    float lastStepSeconds() const;

    // The simulation itself, opaque outside engine/physics.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    PhysicsWorld* previous_ = nullptr;
};

}  // namespace engine
