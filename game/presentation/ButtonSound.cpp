/*
 * Finds its audio source once, at Start, and plays the named clip through it on each click. The
 * toggle's overload passes on to the button's, so both go through the same check for a source.
 */
#include "game/presentation/ButtonSound.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"

void ButtonSound::Start() {
    if (engine::GameObject* container = engine::GameObject::Find(audioSourceContainerName))
        _audioSource = container->GetComponent<engine::AudioSource>();
}

void ButtonSound::PlaySound() {
    if (_audioSource) _audioSource->PlayOneShot(sound);
}

void ButtonSound::PlaySound(bool activated) {
    if (activated) PlaySound();
}

void ButtonSound::Reflect(engine::TypeBuilder<ButtonSound>& type) {
    // PlaySound is overloaded, so each cast below picks the one its entry binds.
    type.Field("audioSourceContainerName", &ButtonSound::audioSourceContainerName)
        .Field("sound", &ButtonSound::sound)
        .PrivateField("_audioSource", &ButtonSound::_audioSource)
        .Method("PlaySound", static_cast<void (ButtonSound::*)()>(&ButtonSound::PlaySound))
        .Method("PlaySound", static_cast<void (ButtonSound::*)(bool)>(&ButtonSound::PlaySound));
}

namespace {
const Skylark::GameType<ButtonSound> registration("ButtonSound");
}  // namespace
