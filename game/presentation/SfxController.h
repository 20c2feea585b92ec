#pragma once
// The level's one-shot sounds: a warning when the fuel gets low, the failure sound when the
// level fails, and a fanfare on a granted revive. Without an audio source it switches itself
// off.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

class SfxController : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSource;
    // Clip names; each may be empty.
    std::string lowFuelSound;
    std::string levelFailSound;
    std::string userRevivedSound;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<SfxController>& type);

private:
    void HandleFuelLow();
    void HandleFuelEmpty();
    void HandleRevive();
    void PlayOnce(const std::string& clip);
};
