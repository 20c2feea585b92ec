#pragma once
// Begins a flight level: on Play, or at once when the level plays on start. The level routine
// switches on the pause controller and, once the start menu has faded out, removes it.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Skylark {

class StartLevelController : public engine::Behaviour {
public:
    bool playOnStart = false;

    bool levelStarted() const { return levelStarted_; }

    void Start() override;
    void OnDisable() override { OnDeactivate(); }

    // The Play handler: begins the level routine.
    virtual void StartLevel();

    static void Reflect(engine::TypeBuilder<StartLevelController>& type);

private:
    void OnDeactivate();
    engine::Routine LevelRoutine();

    bool levelStarted_ = false;
};

}  // namespace Skylark
