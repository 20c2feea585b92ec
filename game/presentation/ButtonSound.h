#pragma once
// The click of a button or a toggle, played through a shared audio source found by the name of
// its object, so that the click carries on when the control's own screen goes away.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

class ButtonSound : public engine::Behaviour {
public:
    std::string audioSourceContainerName = "SoundFX";
    // A clip name.
    std::string sound;

    void Start() override;

    // For buttons.
    virtual void PlaySound();
    // For toggles: clicks only when switched on.
    virtual void PlaySound(bool activated);

    static void Reflect(engine::TypeBuilder<ButtonSound>& type);

private:
    // Silent when the scene has no object of that name.
    engine::Ref<engine::AudioSource> _audioSource;
};
