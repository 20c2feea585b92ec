#include "game/Game.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"
#include "game/level/PauseController.h"
#include "game/options/ControlBindings.h"
#include "game/options/Options.h"
#include "game/services/TarnLoadingManager.h"
#include "game/tools/DemoPilot.h"
#include "game/tools/DronePilot.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/render/DisplaySettings.h"

#include <algorithm>

namespace Skylark {

engine::ComponentTypeList& GameTypes() {
    // Made on first use: the GameType objects of other source files fill it before main().
    static engine::ComponentTypeList types("game");
    return types;
}

void LoadOptions(engine::Engine& engine) {
    Options::Load();
    ControlBindings::Load();
    engine.scenes().AddLoadedListener([](engine::Scene&) {
        if (auto* hub = engine::FindObjectOfType<MainManager>()) hub->DoLocalization();
    });
}

// From what is in force, which --fullscreen may have set for the run.
void ToggleFullscreen() {
    Options::Set(Option::Fullscreen, engine::DisplaySettings::Current().fullscreen ? 0 : 1);
}

void RegisterGameTypes(engine::TypeRegistry& types) {
    GameTypes().AddTo(types);
}

void Demo::SwitchOnPilots() {
    for (auto* pilot : engine::FindObjectsOfType<DemoPilot>(true)) {
        pilot->SetEnabled(true);
        pilots_.emplace_back(pilot);
    }
    for (auto* pilot : engine::FindObjectsOfType<DronePilot>(true)) {
        pilot->SetEnabled(true);
        dronePilots_.emplace_back(pilot);
    }
}

bool Demo::Finished() const {
    auto reported = [](const auto& pilot) { return pilot && pilot->reported(); };
    return std::any_of(pilots_.begin(), pilots_.end(), reported) ||
           std::any_of(dronePilots_.begin(), dronePilots_.end(), reported);
}

void SkipIntro() {
    for (auto* loader : engine::FindObjectsOfType<TarnLoadingManager>(true))
        loader->skipIntro = true;
}

void PauseOnFocusLoss() {
    // Only once the level is under way: its pause controller is switched on at the start.
    auto* pause = engine::FindObjectOfType<PauseController>();
    if (pause && pause->isActiveAndEnabled()) pause->Pause();
}

}  // namespace Skylark
