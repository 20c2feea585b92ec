/*
 * Runs the game one frame at a time, driving the clock, scenes, world, delayed calls, routines and
 * added modules in a fixed order. Engines can nest: each new one becomes the current engine and
 * remembers the one before, which its destructor puts back, so they must be destroyed in reverse
 * order of creation. The log's stamp source follows the current engine.
 */
#include "engine/core/Engine.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <algorithm>

namespace engine {

namespace {
Engine* current = nullptr;
// Held per process rather than per engine, so these can be set and read with no engine alive.
bool mobilePlatform = false;
int targetFrames = -1;
}  // namespace

// The world is built before the body runs, so during its construction `current` still names the
// outer engine, or null.
Engine::Engine() : world_(std::make_unique<World>(*this)), previous_(current) {
    current = this;
    ProcessState::ResetAll();
    Log::SetStampSource([this] {
        return LogStamp{clock_.frameCount(), clock_.time(), clock_.realtimeSinceStartup()};
    });
}

Engine::~Engine() {
    // Everything still loaded is destroyed with its hooks, so subscribers let go of channels;
    // the hooks still find the world (it is unset while it is being deleted).
    world_->UnloadAll();
    // The world goes before leftovers are asked for, so that what its objects release while being
    // destroyed is not reported.
    world_.reset();
    for (const std::string& leftover : ProcessState::Leftovers())
        Log::Error("Left behind at shutdown: " + leftover);
    ProcessState::ResetAll();
    current = previous_;
    if (current) {
        // The lambda needs its own copy of the pointer: `current` is a global and would be read
        // anew at each log call.
        Engine* restored = current;
        Log::SetStampSource([restored] {
            Clock& c = restored->clock();
            return LogStamp{c.frameCount(), c.time(), c.realtimeSinceStartup()};
        });
    } else {
        Log::SetStampSource(nullptr);
    }
}

// Needs a living engine, as the pointer is not checked; HasCurrent tells whether there is one.
Engine& Engine::Current() {
    return *current;
}
bool Engine::HasCurrent() {
    return current != nullptr;
}

// Only the address is kept, so the module must outlive its place in the list. Modules are called
// in the order they were added.
void Engine::AddModule(EngineModule& module) {
    modules_.push_back(&module);
}

void Engine::RemoveModule(EngineModule& module) {
    modules_.erase(std::remove(modules_.begin(), modules_.end(), &module), modules_.end());
}

void Engine::AddFrameStartListener(std::function<void()> listener) {
    frameStartListeners_.push_back(std::move(listener));
}

void Engine::Frame(double realSeconds) {
    clock_.BeginFrame(realSeconds);  // 1. the clock
    // Listeners already see the new frame's time, but still the old scene if a load is pending.
    for (auto& listener : frameStartListeners_)
        listener();
    scenes_.CarryOutPendingLoad();  // 2. a load asked for last frame
    for (EngineModule* module : modules_)
        module->PollInput();     // 3. input
    world_->RunPendingStarts();  // 4. Start
    RunFixedSteps();             // 5. physics steps
    world_->Tick(kHookUpdate);   // 6. Update, delayed calls, routines
    invokes_.RunDue();
    routines_.ResumeDue();
    world_->Tick(kHookLateUpdate);  // 7. LateUpdate, drawing, OnGUI
    for (EngineModule* module : modules_)
        module->Render();
    world_->Tick(kHookOnGUI);
    for (EngineModule* module : modules_)
        module->Present();
    routines_.ResumeEndOfFrame();  // 8. end of the frame
    world_->FlushDestroyed();      // 9. destruction
}

void Engine::RunFixedSteps() {
    // A frame may take no step or several, as the clock decides. FixedUpdate runs before the
    // modules' step, so what components set there is in place for that same step.
    while (clock_.TakeFixedStep()) {
        clock_.EnterFixedStep();
        world_->Tick(kHookFixedUpdate);
        for (EngineModule* module : modules_)
            module->FixedStep(clock_.fixedDeltaTime());
        clock_.LeaveFixedStep();
    }
}

void Engine::ApplySceneSettings(Scene& scene) {
    const auto& settings = scene.settings();
    if (settings.contains("fixedDeltaTime")) {
        try {
            float seconds = FloatFromJson(settings["fixedDeltaTime"]);
            // Thrown into the catch just below, so a value of zero or less is logged like one of
            // the wrong type. The clock then keeps its present step and the modules still receive
            // the scene.
            if (seconds <= 0)
                throw FieldError("expected seconds above 0, got " +
                                 DescribeJson(settings["fixedDeltaTime"]));
            clock_.SetFixedDeltaTime(seconds);
        } catch (const FieldError& e) {
            Log::Error("Scene \"" + scene.name() + "\": settings.fixedDeltaTime: " + e.what());
        }
    }
    for (EngineModule* module : modules_)
        module->OnSceneLoaded(scene);
}

void Application::Quit() {
    // Without an engine there is nothing to stop, and the call does nothing.
    if (Engine::HasCurrent()) Engine::Current().RequestQuit();
}
bool Application::isMobilePlatform() {
    return mobilePlatform;
}
void Application::SetMobilePlatform(bool mobile) {
    mobilePlatform = mobile;
}
int Application::targetFrameRate() {
    return targetFrames;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    targetFrames = framesPerSecond;
}

}  // namespace engine
