#include "game/presentation/FuelProgressBar.h"

#include "game/level/PauseController.h"
#include "game/level/RevivePermissionProvider.h"
#include "game/level/TakeOffPublisher.h"
#include "game/presentation/Fader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cmath>

using Skylark::FuelController;

namespace {
// Radians per second of game time.
constexpr float kBlinkRate = 10;
// Alpha per second of real time.
constexpr float kFadeSpeed = 1;
}  // namespace

void FuelProgressBar::OnEnable() {
    Skylark::TakeOffPublisher::OnTakeOffEvent.Subscribe({this, &FuelProgressBar::FadeIn});
    Skylark::PauseController::OnPauseEvent.Subscribe({this, &FuelProgressBar::FadeOut});
    Skylark::PauseController::OnUnPauseEvent.Subscribe({this, &FuelProgressBar::FadeIn});
    Skylark::RevivePermissionProvider::OnReviveGranted.Subscribe({this, &FuelProgressBar::FadeIn});
    FuelController::OnFuelEmptyEvent.Subscribe({this, &FuelProgressBar::FadeOut});
}

void FuelProgressBar::Start() {
    _fuelController = engine::FindObjectOfType<FuelController>();
    if (!_fuelController) {
        engine::Log::Error("FuelController not found.");
        SetEnabled(false);
        return;
    }
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (_canvasGroup) _canvasGroup->alpha = 0;  // hidden until take-off
}

void FuelProgressBar::Update() {
    if (!_fuelController) return;
    float fuel = _fuelController->fuelAmount();
    ShowLevel(fuel);
    Blink(fuel);
}

void FuelProgressBar::OnDisable() {
    Skylark::TakeOffPublisher::OnTakeOffEvent.Unsubscribe({this, &FuelProgressBar::FadeIn});
    Skylark::PauseController::OnPauseEvent.Unsubscribe({this, &FuelProgressBar::FadeOut});
    Skylark::PauseController::OnUnPauseEvent.Unsubscribe({this, &FuelProgressBar::FadeIn});
    Skylark::RevivePermissionProvider::OnReviveGranted.Unsubscribe(
        {this, &FuelProgressBar::FadeIn});
    FuelController::OnFuelEmptyEvent.Unsubscribe({this, &FuelProgressBar::FadeOut});
}

// The full image thins out between the two levels, uncovering the low one underneath; above
// blendStart its colour is left as it is.
void FuelProgressBar::Blend(float fuel) {
    if (!barFuelFull || fuel >= blendStart) return;
    float alpha = (fuel - blendEnd) / (blendStart - blendEnd);
    barFuelFull->color = engine::Color{1, 1, 1, engine::Mathf::Clamp01(alpha)};
}

void FuelProgressBar::FadeIn() {
    Fader::FadeAlpha(*this, _canvasGroup, true, kFadeSpeed);
}

void FuelProgressBar::FadeOut() {
    Fader::FadeAlpha(*this, _canvasGroup, false, kFadeSpeed);
}

// Swings between 0.25 and 1 from 1 on. It holds while the game is paused, so that the pause
// fade-out can run and the blink goes on from the same phase afterwards.
void FuelProgressBar::Blink(float fuel) {
    if (!_canvasGroup) return;
    if (fuel < FuelController::LOW_FUEL_PERCENT) {
        if (engine::Time::timeScale() <= 0) return;
        float now = engine::Time::time();
        if (!_isBlinking) _blinkStartTime = now;
        _isBlinking = true;
        float wave = std::cos((now - _blinkStartTime) * kBlinkRate);
        _canvasGroup->alpha = engine::Mathf::Clamp01(wave * 0.5f + 0.5f + 0.25f);
        return;
    }
    if (_isBlinking) _canvasGroup->alpha = 1;
    _isBlinking = false;
}
