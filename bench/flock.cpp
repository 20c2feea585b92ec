// The bird flocks: a frame of the flock update at 100 to 4,000 birds at one density (flocks of
// 50 birds, their masters 200 m apart, so more birds means more flocks, not denser ones), and the
// neighbour search alone, through the flocks' grid or the physics broadphase (a trigger sphere
// on each bird), the birds moving between searches as in flight.

#include "game/Game.h"
#include "game/presentation/BoidMaster.h"
#include "game/presentation/BoidUnit.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PointGrid.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderTypes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace engine;

constexpr int kBirdsPerFlock = 50;
constexpr float kFlockSpacing = 200;
constexpr int kBirdLayer = 9;

// Flocks of 50 on a square of the sky, the birds spawned within 25 m of their master.
void MakeFlocks(int birds) {
    GameObject* bird = GameObject::Create("Bird");
    bird->SetLayer(kBirdLayer);
    bird->AddComponent<BoidUnit>();
    bird->SetActive(false);
    int flocks = (birds + kBirdsPerFlock - 1) / kBirdsPerFlock;
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(flocks))));
    for (int i = 0; i < flocks; ++i) {
        GameObject* point = GameObject::Create("Flock");
        point->transform().SetPosition(
            {(i % side) * kFlockSpacing, 60, (i / side) * kFlockSpacing});
        auto* master = point->AddComponent<BoidMaster>();
        master->boidPrefab = bird;
        master->spawnCount = std::min(kBirdsPerFlock, birds - i * kBirdsPerFlock);
        master->spawnRadius = 25;
        master->searchLayer = 1 << kBirdLayer;
    }
}

// One frame of every bird's steering and flight, once the flocks have settled for 5 s.
void FlockUpdate(benchmark::State& state) {
    Engine engine;
    Skylark::RegisterGameTypes(engine.types());
    MakeFlocks(static_cast<int>(state.range(0)));
    for (int frame = 0; frame < 300; ++frame)
        engine.Frame(1.0 / 60.0);
    for (auto _ : state)
        engine.Frame(1.0 / 60.0);
    state.counters["birds"] = static_cast<double>(state.range(0));
    state.counters["us_per_bird"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FlockUpdate)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond);

// Birds as the flocks spread them, at one density: N points in a box growing with the cube root
// of N (a thousand in 100 m), each moved a little before every search.
std::vector<Vector3> Birds(int count, std::mt19937& random) {
    float side = 100 * std::cbrt(static_cast<float>(count) / 1000);
    std::uniform_real_distribution<float> spread(0, side);
    std::vector<Vector3> birds(static_cast<size_t>(count));
    for (Vector3& bird : birds)
        bird = {spread(random), spread(random) + 40, spread(random)};
    return birds;
}

void Fly(std::vector<Vector3>& birds, float step) {
    for (size_t i = 0; i < birds.size(); ++i)
        birds[i] += Vector3{std::sin(i + step), 0.3f, std::cos(i * 0.7f + step)} * 0.15f;
}

// The grid: built from where the birds are, then one search of 10 m about each.
void NeighbourSearchGrid(benchmark::State& state) {
    std::mt19937 random(3);
    std::vector<Vector3> birds = Birds(static_cast<int>(state.range(0)), random);
    PointGrid grid;
    size_t found = 0;
    float step = 0;
    for (auto _ : state) {
        Fly(birds, step += 0.1f);
        grid.Build(birds, 10);
        for (const Vector3& bird : birds)
            grid.ForEachWithin(bird, 10, [&](uint32_t) { ++found; });
    }
    state.counters["found_per_bird"] =
        static_cast<double>(found) / static_cast<double>(state.iterations() * birds.size());
}
BENCHMARK(NeighbourSearchGrid)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The physics broadphase: each bird a trigger sphere on its layer, moved, the world told, then
// one sphere overlap of 10 m about each on the birds' layer.
void NeighbourSearchPhysics(benchmark::State& state) {
    Engine engine;
    PhysicsWorld physics;
    engine.AddModule(physics);
    std::mt19937 random(3);
    std::vector<Vector3> birds = Birds(static_cast<int>(state.range(0)), random);
    std::vector<GameObject*> objects;
    for (const Vector3& at : birds) {
        GameObject* bird = GameObject::Create("Bird");
        bird->SetLayer(kBirdLayer);
        bird->transform().SetPosition(at);
        auto* sphere = bird->AddComponent<SphereCollider>();
        sphere->radius = 0.5f;
        sphere->isTrigger = true;
        objects.push_back(bird);
    }
    engine.Frame(0.02);
    std::vector<Collider*> results;
    size_t found = 0;
    float step = 0;
    for (auto _ : state) {
        Fly(birds, step += 0.1f);
        for (size_t i = 0; i < birds.size(); ++i)
            objects[i]->transform().SetPosition(birds[i]);
        Physics::SyncTransforms();
        for (const Vector3& bird : birds)
            found += static_cast<size_t>(
                Physics::OverlapSphereNonAlloc(bird, 10, results, 1 << kBirdLayer));
    }
    state.counters["found_per_bird"] =
        static_cast<double>(found) / static_cast<double>(state.iterations() * birds.size());
}
BENCHMARK(NeighbourSearchPhysics)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
