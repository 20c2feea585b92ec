/*
 * Leaves the scene in three steps: time scale back to 1, start sound, then the fade that loads the
 * scene. A missing clip or audio source only drops the sound, and the fade follows regardless.
 */
#include "game/presentation/SceneTransition.h"

#include "game/core/GameType.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/ScreenFade.h"

void SceneTransition::PerformTransition() {
    engine::Time::SetTimeScale(1);
    PlayStartSound();
    engine::ScreenFade::LoadScene(scene, color, duration);
}

void SceneTransition::PlayStartSound() {
    if (sndStart.empty()) return;
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    source->SetClip(sndStart);
    // A source that is already playing gets the new clip but no second Play call.
    if (!source->isPlaying()) source->Play();
}

void SceneTransition::Reflect(engine::TypeBuilder<SceneTransition>& type) {
    type.Field("scene", &SceneTransition::scene)
        .Field("duration", &SceneTransition::duration)
        .Field("color", &SceneTransition::color)
        .Field("sndStart", &SceneTransition::sndStart)
        .Method("PerformTransition", &SceneTransition::PerformTransition);
}

namespace {
const Skylark::GameType<SceneTransition> registration("SceneTransition");
}  // namespace
