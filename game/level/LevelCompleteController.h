#pragma once
// The level-complete button's action: the next scene of the build, or this one again.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Skylark {

class LevelCompleteController : public engine::Behaviour {
public:
    bool restartCurrentScene = false;

    // From the last scene of the build there is no next one: the level pauses and the error
    // is logged.
    virtual void HandleLevelComplete();

    static void Reflect(engine::TypeBuilder<LevelCompleteController>& type);

private:
    void StayOnLastScene();
};

}  // namespace Skylark
