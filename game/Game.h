#pragma once
// The game as the program sees it: everything app/ asks of game/ goes through here.

#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Engine;
class TypeRegistry;
}  // namespace engine

namespace Skylark {

class DemoPilot;
class DronePilot;

// Registers every component type of the game, each stated beside its class (game/core/GameType.h).
// Call it after the engine's own types are registered: game classes may derive from them.
void RegisterGameTypes(engine::TypeRegistry& types);

// The demo run: the demo pilot sits, switched off, in every level, and the drone pilot on every
// drone. Once the first scene is loaded, the demo switches on the pilots it holds; the demo is
// over once one of them has reported the end of its flight.
class Demo {
public:
    void SwitchOnPilots();
    bool Finished() const;

private:
    std::vector<engine::Ref<DemoPilot>> pilots_;
    std::vector<engine::Ref<DronePilot>> dronePilots_;
};

// The player's options and control bindings, read from the store and put in force: call once the
// store and the platform are installed and before the first scene loads. From then on the hub takes
// up the language the player chose at every scene load.
void LoadOptions(engine::Engine& engine);

// F11: fullscreen if the game is in a window, a window if it is fullscreen, kept as the options'
// Fullscreen choice (their toggle shows it).
void ToggleFullscreen();

// Once the first scene is loaded: a startup scene leaves its logo out and goes straight to the
// consent and the next scene.
void SkipIntro();

// The player switched away from the window: a level under way pauses itself.
void PauseOnFocusLoss();

}  // namespace Skylark
