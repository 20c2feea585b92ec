#pragma once
// Fades a level's start menu out when the player presses Play. Every element is optional.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

class MenuFadeOutController : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> playButton;
    engine::Ref<engine::CanvasGroup> controlsButton;
    engine::Ref<engine::Image> gameLogoImage;
    engine::Ref<engine::Image> instructionsImage;

    void Start() override;
    void OnDestroy() override;

    // Everything fades at once, each element at its own pace.
    virtual void FadeOut();

    static void Reflect(engine::TypeBuilder<MenuFadeOutController>& type);
};
