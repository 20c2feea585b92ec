#pragma once
// Plays the level again from the start: game time runs again and the scene is loaded anew.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Skylark {

class RestartLevelButton : public engine::Behaviour {
public:
    // Bound to a button; loads directly, without a fade.
    virtual void Restart();

    static void Reflect(engine::TypeBuilder<RestartLevelButton>& type);
};

}  // namespace Skylark
