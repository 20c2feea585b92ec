#include "game/presentation/FuelProgressBarCircle.h"

#include "game/level/FuelController.h"
#include "game/level/PauseController.h"
#include "game/level/RevivePermissionProvider.h"
#include "game/level/TakeOffPublisher.h"
#include "game/presentation/Fader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <cmath>

using Skylark::FuelController;

namespace {
// Radians per second of game time.
constexpr float kBlinkRate = 10;
// Alpha per second of real time.
constexpr float kFadeSpeed = 1;
}  // namespace

void FuelProgressBarCircle::OnEnable() {
    Skylark::TakeOffPublisher::OnTakeOffEvent.Subscribe({this, &FuelProgressBarCircle::FadeIn});
    Skylark::PauseController::OnPauseEvent.Subscribe({this, &FuelProgressBarCircle::FadeOut});
    Skylark::PauseController::OnUnPauseEvent.Subscribe({this, &FuelProgressBarCircle::FadeIn});
    Skylark::RevivePermissionProvider::OnReviveGranted.Subscribe(
        {this, &FuelProgressBarCircle::FadeIn});
    FuelController::OnFuelEmptyEvent.Subscribe({this, &FuelProgressBarCircle::FadeOut});
}

void FuelProgressBarCircle::Start() {
    _fuelController = engine::FindObjectOfType<FuelController>();
    if (!_fuelController) {
        engine::Log::Error("FuelController not found.");
        SetEnabled(false);
        return;
    }
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (_canvasGroup) _canvasGroup->alpha = 0;  // hidden until take-off
}

void FuelProgressBarCircle::Update() {
    if (!_fuelController) return;
    float fuel = _fuelController->fuelAmount();
    ShowLevel(fuel);
    Blend(fuel);
    Blink(fuel);
}

void FuelProgressBarCircle::OnDisable() {
    Skylark::TakeOffPublisher::OnTakeOffEvent.Unsubscribe({this, &FuelProgressBarCircle::FadeIn});
    Skylark::PauseController::OnPauseEvent.Unsubscribe({this, &FuelProgressBarCircle::FadeOut});
    Skylark::PauseController::OnUnPauseEvent.Unsubscribe({this, &FuelProgressBarCircle::FadeIn});
    Skylark::RevivePermissionProvider::OnReviveGranted.Unsubscribe(
        {this, &FuelProgressBarCircle::FadeIn});
    FuelController::OnFuelEmptyEvent.Unsubscribe({this, &FuelProgressBarCircle::FadeOut});
}

void FuelProgressBarCircle::FadeIn() {
    Fader::FadeAlpha(*this, _canvasGroup, true, kFadeSpeed);
}

void FuelProgressBarCircle::FadeOut() {
    Fader::FadeAlpha(*this, _canvasGroup, false, kFadeSpeed);
}

void FuelProgressBarCircle::ShowLevel(float fuel) {
    if (decreaseByScaling) {
        for (engine::Image* image : {barFuelFull.get(), barFuelLow.get()})
            if (image) image->transform().SetLocalScale({fuel, fuel, 1});
        return;
    }
    if (!barFuelFull) return;
    barFuelFull->SetFillAmount(fuel);
    if (barFuelLow) barFuelLow->SetFillAmount(barFuelFull->fillAmount());
}

// The full image thins out between the two levels, uncovering the low one underneath; above
// blendStart its colour is left as it is.
void FuelProgressBarCircle::Blend(float fuel) {
    if (!barFuelFull || fuel >= blendStart) return;
    float alpha = (fuel - blendEnd) / (blendStart - blendEnd);
    barFuelFull->color = engine::Color{1, 1, 1, engine::Mathf::Clamp01(alpha)};
}

// Swings between 0.25 and 1 from 1 on. It holds while the game is paused, so that the pause
// fade-out can run and the blink goes on from the same phase afterwards.
void FuelProgressBarCircle::Blink(float fuel) {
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

void FuelProgressBarCircle::Reflect(engine::TypeBuilder<FuelProgressBarCircle>& type) {
    type.Field("barFuelFull", &FuelProgressBarCircle::barFuelFull)
        .Field("barFuelLow", &FuelProgressBarCircle::barFuelLow)
        .Field("blendStart", &FuelProgressBarCircle::blendStart)
        .Field("blendEnd", &FuelProgressBarCircle::blendEnd)
        .Field("decreaseByScaling", &FuelProgressBarCircle::decreaseByScaling)
        .PrivateField("_fuelController", &FuelProgressBarCircle::_fuelController)
        .PrivateField("_canvasGroup", &FuelProgressBarCircle::_canvasGroup)
        .PrivateField("_blinkStartTime", &FuelProgressBarCircle::_blinkStartTime)
        .PrivateField("_isBlinking", &FuelProgressBarCircle::_isBlinking);
}
