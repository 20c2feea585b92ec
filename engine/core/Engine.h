#pragma once
// The engine: the clock, the world of scene objects, routines, delayed calls, scenes and the
// modules (physics, input, rendering, audio) — and the frame, in one function.
//
// One engine runs at a time; it becomes the current engine when made. Process-wide state
// (event channels, singletons) starts clean with every engine and is empty again after it.

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/internal/InvokeScheduler.h"
#include "engine/core/internal/RoutineScheduler.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A backend the frame calls at its fixed points. Not owned by the engine.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Step 3: this frame's input.
    virtual void PollInput() {}
    // Step 5, once per physics step after every FixedUpdate: advance by `seconds`, then report
    // contacts and triggers.
    virtual void FixedStep(float seconds) { (void)seconds; }
    // Step 7, after LateUpdate: draw the scene.
    virtual void Render() {}
    // Step 7, after the OnGUI pass: draw what it asked for, show the frame.
    virtual void Present() {}
    // A new active scene, before its objects awake.
    virtual void OnSceneLoaded(Scene& scene) { (void)scene; }
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    Clock& clock() { return clock_; }
    TypeRegistry& types() { return types_; }
    World& world() { return *world_; }
    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }
    SceneManager& scenes() { return scenes_; }
    RandomSource& random() { return random_; }

    void AddModule(EngineModule& module);
    void RemoveModule(EngineModule& module);
    // Run at the start of each frame once the clock has advanced (the input script).
    void AddFrameStartListener(std::function<void()> listener);

    // One whole frame: `realSeconds` of real time have passed since the last one.
    void Frame(double realSeconds);

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Applies a scene's clock settings and tells the modules; called by the scene manager.
    void ApplySceneSettings(Scene& scene);

private:
    void RunFixedSteps();

    Clock clock_;
    TypeRegistry types_;
    RandomSource random_;
    RoutineScheduler routines_{clock_};
    InvokeScheduler invokes_{clock_};
    std::unique_ptr<World> world_;
    SceneManager scenes_{*this};
    std::vector<EngineModule*> modules_;
    std::vector<std::function<void()>> frameStartListeners_;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

// The application as the game sees it.
class Application {
public:
    static void Quit();
    static bool isMobilePlatform();
    static void SetMobilePlatform(bool mobile);
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
