/*
 * On Play, stops both buttons from being pressed and starts a fade on every element in the same
 * call, without waiting for any of them.
 */
#include "game/presentation/MenuFadeOutController.h"

#include "game/core/GameType.h"
#include "game/core/UIEventsPublisher.h"
#include "game/presentation/Fader.h"

namespace {
// Seconds of game time for the images, alpha per real second for the buttons.
constexpr float kLogoFade = 3, kInstructionsFade = 2;
// From full alpha that is 1 s for Play and about 0.67 s for Controls, so the logo is the last to
// go.
constexpr float kPlayButtonSpeed = 1, kControlsButtonSpeed = 1.5f;
}  // namespace

void MenuFadeOutController::Start() {
    // Held until OnDestroy, so disabling the component in between does not drop the subscription.
    UIEventsPublisher::OnPlayEvent.Subscribe({this, &MenuFadeOutController::FadeOut});
}

void MenuFadeOutController::OnDestroy() {
    UIEventsPublisher::OnPlayEvent.Unsubscribe({this, &MenuFadeOutController::FadeOut});
}

void MenuFadeOutController::FadeOut() {
    // Comes before the fades because a button stays visible for a while, and a second press in
    // that time would raise Play again.
    for (engine::CanvasGroup* button : {playButton.get(), controlsButton.get()})
        if (button) button->interactable = false;
    if (gameLogoImage) gameLogoImage->CrossFadeAlpha(0, kLogoFade);
    Fader::FadeAlpha(*this, playButton, false, kPlayButtonSpeed);
    Fader::FadeAlpha(*this, controlsButton, false, kControlsButtonSpeed);
    if (instructionsImage) instructionsImage->CrossFadeAlpha(0, kInstructionsFade);
}

void MenuFadeOutController::Reflect(engine::TypeBuilder<MenuFadeOutController>& type) {
    type.Field("playButton", &MenuFadeOutController::playButton)
        .Field("controlsButton", &MenuFadeOutController::controlsButton)
        .Field("gameLogoImage", &MenuFadeOutController::gameLogoImage)
        .Field("instructionsImage", &MenuFadeOutController::instructionsImage)
        .Method("FadeOut", &MenuFadeOutController::FadeOut);
}

namespace {
const Skylark::GameType<MenuFadeOutController> registration("MenuFadeOutController");
}  // namespace
