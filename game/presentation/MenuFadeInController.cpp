/*
 * Runs the start menu's entrance as one routine that awaits a smaller routine for each element in
 * turn. ShowMenu first hides everything, then each step starts a fade and waits a fixed time
 * before the next. Play only sets a flag, which every step reads as it begins, so the steps left
 * over fall through without waiting.
 */
#include "game/presentation/MenuFadeInController.h"

#include "game/core/GameType.h"
#include "game/core/UIEventsPublisher.h"
#include "game/presentation/Fader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {
// Seconds of game time.
constexpr float kFirstWait = 3;
// The waits count from the start of a fade, not its end. With every element set and Play not
// pressed, the logo starts at 3 s, Play at 5 s, Controls at 5.5 s and the instructions at 6 s, so
// the logo is still fading when Play appears.
constexpr float kLogoFade = 3, kAfterLogo = 2;
constexpr float kInstructionsFade = 2.5f, kAfterInstructions = 2;
constexpr float kAfterButton = 0.5f;
// About 1.43 s from hidden to shown, in real time.
constexpr float kButtonFadeSpeed = 0.7f;
}  // namespace

void MenuFadeInController::Start() {
    UIEventsPublisher::OnPlayEvent.Subscribe({this, &MenuFadeInController::HandlePlay});
    StartRoutine(ShowMenu());
}

void MenuFadeInController::OnDestroy() {
    UIEventsPublisher::OnPlayEvent.Unsubscribe({this, &MenuFadeInController::HandlePlay});
}

engine::Routine MenuFadeInController::ShowMenu() {
    if (!mainMenu) mainMenu = engine::GameObject::Find("MainMenu");
    if (!mainMenu) {
        engine::Log::Error("Can't find MainMenu object in the scene.");
        co_return;
    }
    mainMenu->SetActive(true);
    // No wait lies between this and the activation above, so the elements are not left showing
    // while the first wait runs.
    HideElements();
    co_await engine::WaitForSeconds(kFirstWait);
    co_await ShowImage(gameLogoImage, kLogoFade, kAfterLogo);
    co_await ShowButton(playButton);
    co_await ShowButton(controlsButton);
    co_await ShowImage(instructionsImage, kInstructionsFade, kAfterInstructions);
}

void MenuFadeInController::HideElements() {
    for (engine::Image* image : {gameLogoImage.get(), instructionsImage.get()})
        if (image) image->SetEnabled(false);
    for (engine::CanvasGroup* button : {playButton.get(), controlsButton.get()}) {
        if (!button) continue;
        // Alpha alone would only make the button invisible, so pressing is turned off separately.
        button->interactable = false;
        button->alpha = 0;
    }
}

// An element that is not set is skipped together with its wait.
engine::Routine MenuFadeInController::ShowImage(engine::Ref<engine::Image> image, float fadeSeconds,
                                                float waitSeconds) {
    if (!image || _playPressed) co_return;
    image->SetEnabled(true);
    // The cross-fade starts from the alpha drawn now, so it has to be zero first.
    image->SetDrawnAlpha(0);
    image->CrossFadeAlpha(1, fadeSeconds);
    co_await engine::WaitForSeconds(waitSeconds);
}

// Pressable at once, while it is still fading in.
engine::Routine MenuFadeInController::ShowButton(engine::Ref<engine::CanvasGroup> button) {
    if (!button || _playPressed) co_return;
    Fader::FadeAlpha(*this, button, true, kButtonFadeSpeed);
    button->interactable = true;
    co_await engine::WaitForSeconds(kAfterButton);
}

void MenuFadeInController::HandlePlay() {
    // Nothing is cut short: a fade already begun and the current wait run on, and the flag is not
    // cleared again.
    _playPressed = true;
}

void MenuFadeInController::Reflect(engine::TypeBuilder<MenuFadeInController>& type) {
    type.Field("mainMenu", &MenuFadeInController::mainMenu)
        .Field("playButton", &MenuFadeInController::playButton)
        .Field("controlsButton", &MenuFadeInController::controlsButton)
        .Field("gameLogoImage", &MenuFadeInController::gameLogoImage)
        .Field("instructionsImage", &MenuFadeInController::instructionsImage);
}

namespace {
const Skylark::GameType<MenuFadeInController> registration("MenuFadeInController");
}  // namespace
