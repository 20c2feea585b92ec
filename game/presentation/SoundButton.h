#pragma once
// Mute and unmute buttons for all of the game's sound. The choice lasts for the run only.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class SoundButton : public engine::Behaviour {
public:
    virtual void TurnOff();
    virtual void TurnOn();

    static void Reflect(engine::TypeBuilder<SoundButton>& type);
};
