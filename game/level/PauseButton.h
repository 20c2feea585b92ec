#pragma once
// The HUD's pause button: pauses the level through its pause controller while active.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Skylark {

class PauseButton : public engine::Behaviour {
public:
    bool active = true;

    // Bound to the button. Works also while the pause controller is disabled.
    virtual void OnClick();

    static void Reflect(engine::TypeBuilder<PauseButton>& type);
};

}  // namespace Skylark
