#include "game/presentation/FuelProgressBarRect.h"

#include "game/level/FuelController.h"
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

void FuelProgressBarRect::OnEnable() {
    Skylark::TakeOffPublisher::OnTakeOffEvent.Subscribe({this, &FuelProgressBarRect::FadeIn});
    Skylark::PauseController::OnPauseEvent.Subscribe({this, &FuelProgressBarRect::FadeOut});
    Skylark::PauseController::OnUnPauseEvent.Subscribe({this, &FuelProgressBarRect::FadeIn});
    Skylark::RevivePermissionProvider::OnReviveGranted.Subscribe(
        {this, &FuelProgressBarRect::FadeIn});
    FuelController::OnFuelEmptyEvent.Subscribe({this, &FuelProgressBarRect::FadeOut});
}

void FuelProgressBarRect::Start() {
    _fuelController = engine::FindObjectOfType<FuelController>();
    if (!_fuelController) {
        engine::Log::Error("FuelController not found.");
        SetEnabled(false);
        return;
    }
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (_canvasGroup) _canvasGroup->alpha = 0;  // hidden until take-off
    _slider = GetComponent<engine::Slider>();
}

void FuelProgressBarRect::Update() {
    if (!_fuelController) return;
    float fuel = _fuelController->fuelAmount();
    if (_slider) _slider->SetValue(fuel);  // the fill follows, then HandleSliderValueChanged
    Blink(fuel);
}

void FuelProgressBarRect::OnDisable() {
    Skylark::TakeOffPublisher::OnTakeOffEvent.Unsubscribe({this, &FuelProgressBarRect::FadeIn});
    Skylark::PauseController::OnPauseEvent.Unsubscribe({this, &FuelProgressBarRect::FadeOut});
    Skylark::PauseController::OnUnPauseEvent.Unsubscribe({this, &FuelProgressBarRect::FadeIn});
    Skylark::RevivePermissionProvider::OnReviveGranted.Unsubscribe(
        {this, &FuelProgressBarRect::FadeIn});
    FuelController::OnFuelEmptyEvent.Unsubscribe({this, &FuelProgressBarRect::FadeOut});
}

void FuelProgressBarRect::FadeIn() {
    Fader::FadeAlpha(*this, _canvasGroup, true, kFadeSpeed);
}

void FuelProgressBarRect::FadeOut() {
    Fader::FadeAlpha(*this, _canvasGroup, false, kFadeSpeed);
}

void FuelProgressBarRect::HandleSliderValueChanged() {
    if (!_slider) return;
    auto* full = barFuelFull ? barFuelFull->GetComponent<engine::RectTransform>() : nullptr;
    auto* low = barFuelLow ? barFuelLow->GetComponent<engine::RectTransform>() : nullptr;
    if (full && low) low->anchorMax = full->anchorMax;
    Blend(_slider->value());
}

// The full image thins out between the two levels, uncovering the low one underneath; above
// blendStart its colour is left as it is.
void FuelProgressBarRect::Blend(float fuel) {
    if (!barFuelFull || fuel >= blendStart) return;
    float alpha = (fuel - blendEnd) / (blendStart - blendEnd);
    barFuelFull->color = engine::Color{1, 1, 1, engine::Mathf::Clamp01(alpha)};
}

// Swings between 0.25 and 1 from 1 on. It holds while the game is paused, so that the pause
// fade-out can run and the blink goes on from the same phase afterwards.
void FuelProgressBarRect::Blink(float fuel) {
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

void FuelProgressBarRect::Reflect(engine::TypeBuilder<FuelProgressBarRect>& type) {
    type.Field("barFuelFull", &FuelProgressBarRect::barFuelFull)
        .Field("barFuelLow", &FuelProgressBarRect::barFuelLow)
        .Field("blendStart", &FuelProgressBarRect::blendStart)
        .Field("blendEnd", &FuelProgressBarRect::blendEnd)
        .PrivateField("_fuelController", &FuelProgressBarRect::_fuelController)
        .PrivateField("_canvasGroup", &FuelProgressBarRect::_canvasGroup)
        .PrivateField("_blinkStartTime", &FuelProgressBarRect::_blinkStartTime)
        .PrivateField("_isBlinking", &FuelProgressBarRect::_isBlinking)
        .PrivateField("_slider", &FuelProgressBarRect::_slider)
        .Method("HandleSliderValueChanged", &FuelProgressBarRect::HandleSliderValueChanged);
}
