#pragma once
// A fresh engine with a physics world, helpers that build bodies and colliders, and a component
// that writes down every contact report it receives.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace physics_testing {

using namespace engine;

constexpr double kStep = 0.02;  // one frame of this length runs exactly one physics step

class PhysicsTest : public testing_support::EngineTest {
protected:
    PhysicsTest() {
        engine->AddModule(physics);
        RegisterPhysicsTypes(engine->types());
    }
    // The objects go first, while the physics world still stands.
    ~PhysicsTest() override { engine.reset(); }

    // Frames of one physics step each.
    void Steps(int count) { Step(count, kStep); }

    GameObject* StaticBox(const std::string& name, const Vector3& position, const Vector3& size) {
        GameObject* object = Create(name);
        object->transform().SetPosition(position);
        object->AddComponent<BoxCollider>()->size = size;
        return object;
    }
    // A static box trigger.
    GameObject* Zone(const std::string& name, const Vector3& position, const Vector3& size) {
        GameObject* object = Create(name);
        object->transform().SetPosition(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return object;
    }
    // A dynamic ball.
    Rigidbody* Ball(const std::string& name, const Vector3& position, float radius = 0.5f,
                    float mass = 1.0f) {
        GameObject* object = Create(name);
        object->transform().SetPosition(position);
        object->AddComponent<SphereCollider>()->radius = radius;
        auto* body = object->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetAngularDrag(0);
        return body;
    }
    // A body floating free: no gravity, no drag.
    Rigidbody* FreeBall(const std::string& name, const Vector3& position) {
        Rigidbody* body = Ball(name, position);
        body->SetUseGravity(false);
        return body;
    }
    void LoadSceneText(const std::string& json) {
        engine->scenes().LoadFileNow(WriteFile("scene.json", json));
    }

    PhysicsWorld physics;
};

// Writes down each report as "<label> <Hook> <other object>", in the order they arrive, and
// keeps the collisions for a closer look.
class ContactLog : public Behaviour {
public:
    void OnCollisionEnter(const Collision& collision) override {
        Note("CollisionEnter", collision.gameObject);
        enters.push_back(collision);
    }
    void OnCollisionExit(const Collision& collision) override {
        Note("CollisionExit", collision.gameObject);
        exits.push_back(collision);
    }
    void OnTriggerEnter(Collider& other) override {
        Note("TriggerEnter", &other.gameObject());
        ++inside;
    }
    void OnTriggerExit(Collider& other) override {
        Note("TriggerExit", &other.gameObject());
        --inside;
        lowestInside = std::min(lowestInside, inside);
    }

    std::string label;
    std::vector<std::string>* journal = nullptr;  // shared between logs to see the order
    std::vector<std::string> own;
    std::vector<Collision> enters;
    std::vector<Collision> exits;
    int inside = 0;  // trigger enters minus exits
    int lowestInside = 1 << 30;

private:
    void Note(const char* hook, GameObject* other) {
        std::string line = (label.empty() ? gameObject().name() : label) + " " + hook + " " +
                           (other ? other->name() : "?");
        own.push_back(line);
        if (journal) journal->push_back(line);
    }
};

}  // namespace physics_testing
