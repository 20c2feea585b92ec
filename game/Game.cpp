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

#include <algorithm>
#include <set>
#include <stdexcept>

namespace Skylark {

namespace {
std::vector<GameTypeEntry>& GameTypes() {
    // Made on first use: the GameType objects of other source files fill it before main().
    static std::vector<GameTypeEntry> types;
    return types;
}
}  // namespace

void AddGameType(GameTypeEntry entry) {
    GameTypes().push_back(std::move(entry));
}

void LoadOptions(engine::Engine& engine) {
    Options::Load();
    ControlBindings::Load();
    engine.scenes().AddLoadedListener([](engine::Scene&) {
        if (auto* hub = engine::FindObjectOfType<MainManager>()) hub->DoLocalization();
    });
}

void RegisterGameTypes(engine::TypeRegistry& types) {
    std::vector<const GameTypeEntry*> pending;
    std::set<std::string> names;
    for (const GameTypeEntry& entry : GameTypes()) {
        if (!names.insert(entry.name).second)
            throw std::logic_error("the game type " + entry.name + " is registered twice");
        pending.push_back(&entry);
    }
    // In name order, each after the class it derives from.
    std::sort(pending.begin(), pending.end(),
              [](const auto* a, const auto* b) { return a->name < b->name; });
    while (!pending.empty()) {
        auto ready = [&](const GameTypeEntry* entry) {
            return *entry->base == typeid(engine::Component) || types.Find(*entry->base);
        };
        auto next = std::find_if(pending.begin(), pending.end(), ready);
        if (next == pending.end())
            throw std::logic_error("the game type " + pending.front()->name +
                                   " derives from a class that is not registered");
        (*next)->add(types, (*next)->name);
        pending.erase(next);
    }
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
