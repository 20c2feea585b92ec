#pragma once
// The music of a scene: a menu track while the start menu is up, which fades out slowly on
// Play, and a gameplay track from shortly after take-off, which fades out while a revive video
// runs and comes back when the revive is granted. The pause controller pauses and resumes both.
// The fades run in real time, so they go on while the game is paused or in slow motion.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class MusicController : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> menu;
    engine::Ref<engine::AudioSource> gameplay;
    bool playOnStart = true;
    // Fade the menu track out on Play and start the gameplay track after take-off.
    bool changeMusicOnTakeOff = true;
    float menuMusicFadeOutSpeed = 1;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // Called by the pause controller as the game pauses and resumes.
    virtual void Pause();
    virtual void UnPause();

    static void Reflect(engine::TypeBuilder<MusicController>& type);

private:
    void OnPlayClicked();
    void StartGameplay();
    void StartGameplayCore();
    void HandleReviveRequest();
    void HandleRevive();
    engine::Routine FadeOutMenu();
    engine::Routine FadeOutGameplay();

    // The menu source's volume as the scene was made, given back after its fade.
    float _initMenuVolume = 1;
    // Decided when the component is made; the source may not be ready to play until Start.
    bool startMenuMusic_ = false;
    // The last revive fade of the gameplay track, so that only one runs at a time.
    engine::RoutineId gameplayFade_ = 0;
};
