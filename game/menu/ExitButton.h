#pragma once
// A menu button that quits the game.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class ExitButton : public engine::Behaviour {
public:
    void Activate();

    static void Reflect(engine::TypeBuilder<ExitButton>& type);
};
