/*
 * Sets the volume of the global audio listener to 0 or 1. Nothing is remembered, so TurnOn goes to
 * 1 whatever the volume was before TurnOff.
 */
#include "game/presentation/SoundButton.h"

#include "game/core/GameType.h"

#include "engine/audio/AudioListener.h"

void SoundButton::TurnOff() {
    engine::AudioListener::SetVolume(0);
}

void SoundButton::TurnOn() {
    engine::AudioListener::SetVolume(1);
}

void SoundButton::Reflect(engine::TypeBuilder<SoundButton>& type) {
    type.Method("TurnOff", &SoundButton::TurnOff).Method("TurnOn", &SoundButton::TurnOn);
}

namespace {
const Skylark::GameType<SoundButton> registration("SoundButton");
}  // namespace
