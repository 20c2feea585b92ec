// One rendered frame of a busy level on SDL's offscreen driver (Mesa's software rasteriser):
// 300 shapes, terrain, 2 trails, 3 particle systems, blob shadows and bloom on the camera.
// Reports the CPU time of the frame as submitted and as finished, the draw calls, and the
// heap allocations a steady frame makes (there should be none).

#include "app/Window.h"
#include "bench/OffscreenWindow.h"

#include "engine/core/Engine.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Terrain.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/backend/GlRenderer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Every allocation is counted; the replaced pair is malloc and free underneath, which GCC
// cannot see through and warns of.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

using namespace engine;

class BusyLevel {
public:
    bool Open(benchmark::State& state) {
        std::string error;
        window_ = bench::OpenOffscreenWindow(error);
        if (!window_ || !renderer_.Initialize(error)) {
            state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
            return false;
        }
        renderer_.SetFramebufferSize(window_->drawableWidth(), window_->drawableHeight());
        engine_.AddModule(renderer_);
        RegisterRenderTypes(engine_.types());
        Build();
        for (int i = 0; i < 300; ++i)  // warmed up: trails full, particles at their steady count
            Frame();
        return true;
    }

    void Frame() {
        float t = static_cast<float>(frame_++) / 60.0f;
        for (int i = 0; i < 2; ++i)
            aircraft_[i]->transform().SetPosition(
                {std::sin(t + i * 3.0f) * 30, 20 + i * 5.0f, std::cos(t + i * 3.0f) * 30 + 40});
        engine_.Frame(1.0 / 60.0);
    }

    GlRenderer& renderer() { return renderer_; }

    ~BusyLevel() { engine_.RemoveModule(renderer_); }

private:
    void Build() {
        World& world = engine_.world();
        GameObject* camera = world.CreateObject("Camera");
        camera->transform().SetPosition({0, 30, -40});
        camera->transform().SetEulerAngles({20, 0, 0});
        camera->AddComponent<Camera>()->clearFlags = CameraClearFlags::Skybox;
        camera->AddComponent<Bloom>()->intensity = 0.8f;
        GameObject* ground = world.CreateObject("Ground");
        ground->transform().SetPosition({-100, 0, -20});
        ground->SetActive(false);
        auto* terrain = ground->AddComponent<Terrain>();
        terrain->size = {200, 0, 200};
        terrain->samplesX = terrain->samplesZ = 65;
        ground->SetActive(true);
        const MeshShape shapes[] = {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder,
                                    MeshShape::Cone, MeshShape::Capsule};
        for (int i = 0; i < 300; ++i) {
            GameObject* object = world.CreateObject("Shape");
            object->transform().SetPosition({static_cast<float>(i % 20) * 5 - 50,
                                             2 + static_cast<float>(i % 7),
                                             static_cast<float>(i / 20) * 6});
            auto* shape = object->AddComponent<MeshRenderer>();
            shape->mesh = shapes[i % 5];
            shape->color = {0.3f + (i % 3) * 0.3f, 0.5f, 0.8f - (i % 4) * 0.2f, 0.6f};
            shape->transparent = i % 25 == 0;
            if (i % 10 == 0) shape->texture = ProceduralTexture::Checker;
            if (i % 30 == 0) object->AddComponent<BlobShadow>();
        }
        for (GameObject*& aircraft : aircraft_) {
            aircraft = world.CreateObject("Aircraft");
            aircraft->AddComponent<MeshRenderer>()->mesh = MeshShape::Capsule;
            aircraft->AddComponent<BlobShadow>()->radius = 3;
            auto* trail = aircraft->AddComponent<TrailRenderer>();
            trail->time = 2;
            trail->startWidth = 1;
        }
        for (int i = 0; i < 3; ++i) {
            GameObject* effect = world.CreateObject("Effect");
            effect->transform().SetPosition({i * 15.0f - 15, 10, 30});
            auto* particles = effect->AddComponent<ParticleSystem>();
            particles->emissionRate = 60;
            particles->startLifetime = 2;
            particles->startSize = 0.8f;
            particles->randomSeed = i + 1;
            particles->blendMode = i == 0 ? ParticleBlend::Additive : ParticleBlend::Alpha;
        }
    }

    Engine engine_;
    std::unique_ptr<app::Window> window_;  // made before the renderer's GL objects
    GlRenderer renderer_;
    GameObject* aircraft_[2] = {};
    int frame_ = 0;
};

void Report(benchmark::State& state, BusyLevel& level, long allocationsBefore) {
    long made = allocations.load() - allocationsBefore;  // before the counters allocate
    const RenderStats& last = level.renderer().lastFrame();
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["shapes"] = last.shapes;
    state.counters["post_passes"] = last.postPasses;
    state.counters["allocations_per_frame"] =
        static_cast<double>(made) / static_cast<double>(state.iterations());
}

// The frame as the main thread submits it: the engine's frame, culling, batching, building
// the trails' and particles' geometry and issuing the GL calls.
void RenderFrameSubmitted(benchmark::State& state) {
    BusyLevel level;
    if (!level.Open(state)) return;
    long before = allocations.load();
    for (auto _ : state) {
        level.Frame();
        state.PauseTiming();
        level.renderer().Finish();
        state.ResumeTiming();
    }
    Report(state, level, before);
}
BENCHMARK(RenderFrameSubmitted)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same frame drawn to the end by the software rasteriser (its threads included in the
// wall time, not in the main thread's CPU time).
void RenderFrameFinished(benchmark::State& state) {
    BusyLevel level;
    if (!level.Open(state)) return;
    long before = allocations.load();
    for (auto _ : state) {
        level.Frame();
        level.renderer().Finish();
    }
    Report(state, level, before);
}
BENCHMARK(RenderFrameFinished)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
