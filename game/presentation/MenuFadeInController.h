#pragma once
// The timed fade-in of a level's start menu: after a few seconds the logo, then the Play and
// Controls buttons, then the instructions. Every element but the menu itself is optional.
// Play ends the timetable: what has not come in yet stays hidden, so the fade-out on Play is
// never undone by a later step.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

class MenuFadeInController : public engine::Behaviour {
public:
    // Looked up by the name "MainMenu" when not set.
    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::CanvasGroup> playButton;
    engine::Ref<engine::CanvasGroup> controlsButton;
    engine::Ref<engine::Image> gameLogoImage;
    engine::Ref<engine::Image> instructionsImage;

    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<MenuFadeInController>& type);

private:
    engine::Routine ShowMenu();
    void HideElements();
    engine::Routine ShowImage(engine::Ref<engine::Image> image, float fadeSeconds,
                              float waitSeconds);
    engine::Routine ShowButton(engine::Ref<engine::CanvasGroup> button);
    void HandlePlay();

    bool _playPressed = false;
};
