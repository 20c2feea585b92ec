// One physics step of a level-sized scene, and sphere overlaps among many colliders.

#include "engine/physics/Physics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace engine;

GameObject* Part(GameObject* parent, const Vector3& at, const Vector3& size) {
    GameObject* part = GameObject::Create("Part");
    part->SetParent(parent, false);
    part->transform().SetLocalPosition(at);
    part->AddComponent<BoxCollider>()->size = size;
    return part;
}

// Counts what the aircraft flies through, so that the reports are part of the work.
class PickupCounter : public Behaviour {
public:
    void OnTriggerEnter(Collider&) override { ++entered; }
    void OnTriggerExit(Collider&) override { ++left; }
    int entered = 0;
    int left = 0;
};

// An aircraft of four boxes (fuselage, wings, tail plane, fin) flying along a lane of 100
// pickups among 100 buildings, and turned back at the end of the lane.
void PhysicsStep(benchmark::State& state) {
    Engine engine;
    PhysicsWorld physics;
    engine.AddModule(physics);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-200, 200);
    for (int i = 0; i < 100; ++i) {
        GameObject* building = GameObject::Create("Building");
        building->transform().SetPosition({spread(random), 10, spread(random)});
        building->AddComponent<BoxCollider>()->size = {8, 20, 8};
    }
    for (int i = 0; i < 100; ++i) {
        GameObject* pickup = GameObject::Create("Pickup");
        pickup->transform().SetPosition({0, 30, static_cast<float>(i) * 4});
        auto* sphere = pickup->AddComponent<SphereCollider>();
        sphere->radius = 1.5f;
        sphere->isTrigger = true;
    }
    GameObject* aircraft = GameObject::Create("Aircraft");
    aircraft->transform().SetPosition({0, 30, -10});
    Part(aircraft, {0, 0, 0}, {0.6f, 0.6f, 4});
    Part(aircraft, {0, 0, 0.3f}, {6, 0.1f, 1});
    Part(aircraft, {0, 0.1f, -1.8f}, {2, 0.1f, 0.6f});
    Part(aircraft, {0, 0.5f, -1.8f}, {0.1f, 0.8f, 0.6f});
    auto* body = aircraft->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* counter = aircraft->AddComponent<PickupCounter>();
    body->SetVelocity({0, 0, 20});
    engine.Frame(0.02);

    for (auto _ : state) {
        physics.FixedStep(0.02f);
        if (aircraft->transform().position().z > 410)
            aircraft->transform().SetPosition({0, 30, -10});
    }
    state.counters["pickups_entered"] = static_cast<double>(counter->entered);
}
BENCHMARK(PhysicsStep)->Unit(benchmark::kMicrosecond);

// `count` spheres of 0.5 m scattered in a 100 m cube, and a 5 m query around each of 1,000
// of them: the work grows with the number of neighbours found.
void OverlapSphere(benchmark::State& state) {
    Engine engine;
    PhysicsWorld physics;
    engine.AddModule(physics);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-50, 50);
    std::vector<Vector3> centres;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* bird = GameObject::Create("Bird");
        Vector3 at{spread(random), spread(random), spread(random)};
        bird->transform().SetPosition(at);
        bird->AddComponent<SphereCollider>();
        if (centres.size() < 1000) centres.push_back(at);
    }
    for (int frame = 0; frame < 10; ++frame)
        engine.Frame(0.02);
    std::vector<Collider*> found;
    size_t total = 0;
    for (auto _ : state) {
        for (const Vector3& centre : centres)
            total += static_cast<size_t>(Physics::OverlapSphereNonAlloc(centre, 5, found));
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found_per_query"] =
        static_cast<double>(total) / static_cast<double>(state.iterations() * centres.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * centres.size()));
}
BENCHMARK(OverlapSphere)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The follow camera's sweep: a 0.4 m sphere cast 13.6 m from 1,000 points through `count`
// spheres of 0.5 m scattered in a 100 m cube.
void SphereCast(benchmark::State& state) {
    Engine engine;
    PhysicsWorld physics;
    engine.AddModule(physics);
    std::mt19937 random(12);
    std::uniform_real_distribution<float> spread(-50, 50);
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* rock = GameObject::Create("Rock");
        rock->transform().SetPosition({spread(random), spread(random), spread(random)});
        rock->AddComponent<SphereCollider>();
    }
    std::vector<Vector3> origins;
    for (int i = 0; i < 1000; ++i)
        origins.push_back({spread(random), spread(random), spread(random)});
    for (int frame = 0; frame < 10; ++frame)
        engine.Frame(0.02);
    RaycastHit hit;
    size_t hits = 0;
    for (auto _ : state) {
        for (const Vector3& origin : origins)
            hits += Physics::SphereCast(origin, 0.4f, {0, 4, -13}, hit, 13.6f) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations() * origins.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * origins.size()));
}
BENCHMARK(SphereCast)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
