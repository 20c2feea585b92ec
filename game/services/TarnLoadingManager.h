#pragma once
// The startup scene's timeline: the logo panel opens, its text shows at 0.5 s, the panel
// closes at 2.8 s, and at 3.0 s the loading animation shows while the consent flow runs with
// game time frozen. Once the flow has ended and 0.1 s more have passed, the scene at build
// index 1 loads. With `skipIntro` the logo is left out and the flow starts at once.

#include "game/services/TarnPrivacyManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

class TarnLoadingManager : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> logoAnimator;
    engine::Ref<engine::GameObject> textObject;
    engine::Ref<engine::GameObject> loadingAnim;
    // Set by the command line's --skip-intro.
    bool skipIntro = false;

    void Start() override;
    // The consent flow's limit runs in real time, also while game time is frozen.
    void Update() override;

    // The consent flow's final callback: tells the advertisements whether the user consented
    // and lets game time run again.
    static void Initialize(AttAuthorizationStatus consentStatus);

    static void Reflect(engine::TypeBuilder<TarnLoadingManager>& type);

private:
    void ShowText();
    void FadeOut();
    engine::Routine GoNextScene(float delayTime);
    void CheckForGDPR();

    std::string panelFadeIn = "Panel Open";
    std::string panelFadeOut = "Panel Close";
};
