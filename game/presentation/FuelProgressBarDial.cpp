#include "game/presentation/FuelProgressBarDial.h"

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

void FuelProgressBarDial::OnEnable() {
    Skylark::TakeOffPublisher::OnTakeOffEvent.Subscribe({this, &FuelProgressBarDial::FadeIn});
    Skylark::PauseController::OnPauseEvent.Subscribe({this, &FuelProgressBarDial::FadeOut});
    Skylark::PauseController::OnUnPauseEvent.Subscribe({this, &FuelProgressBarDial::FadeIn});
    Skylark::RevivePermissionProvider::OnReviveGranted.Subscribe(
        {this, &FuelProgressBarDial::FadeIn});
    FuelController::OnFuelEmptyEvent.Subscribe({this, &FuelProgressBarDial::FadeOut});
}

void FuelProgressBarDial::Start() {
    _fuelController = engine::FindObjectOfType<FuelController>();
    if (!_fuelController) {
        engine::Log::Error("FuelController not found.");
        SetEnabled(false);
        return;
    }
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (_canvasGroup) _canvasGroup->alpha = 0;  // hidden until take-off
}

void FuelProgressBarDial::Update() {
    if (!_fuelController) return;
    float fuel = _fuelController->fuelAmount();
    ShowLevel(fuel);
    Blend(fuel);
    Blink(fuel);
}

void FuelProgressBarDial::OnDisable() {
    Skylark::TakeOffPublisher::OnTakeOffEvent.Unsubscribe({this, &FuelProgressBarDial::FadeIn});
    Skylark::PauseController::OnPauseEvent.Unsubscribe({this, &FuelProgressBarDial::FadeOut});
    Skylark::PauseController::OnUnPauseEvent.Unsubscribe({this, &FuelProgressBarDial::FadeIn});
    Skylark::RevivePermissionProvider::OnReviveGranted.Unsubscribe(
        {this, &FuelProgressBarDial::FadeIn});
    FuelController::OnFuelEmptyEvent.Unsubscribe({this, &FuelProgressBarDial::FadeOut});
}

void FuelProgressBarDial::FadeIn() {
    Fader::FadeAlpha(*this, _canvasGroup, true, kFadeSpeed);
}

void FuelProgressBarDial::FadeOut() {
    Fader::FadeAlpha(*this, _canvasGroup, false, kFadeSpeed);
}

// The needle turns about the axis out of the screen: +90 degrees at empty, 0 at half, -90 at
// full. The images show no level of their own.
void FuelProgressBarDial::ShowLevel(float fuel) {
    if (!dialHand) return;
    float degrees = 90 - 180 * fuel;
    dialHand->transform().SetRotation(engine::AngleAxis(degrees, engine::Vec3::forward));
}

// The full image thins out between the two levels, uncovering the low one underneath; above
// blendStart its colour is left as it is.
void FuelProgressBarDial::Blend(float fuel) {
    if (!barFuelFull || fuel >= blendStart) return;
    float alpha = (fuel - blendEnd) / (blendStart - blendEnd);
    barFuelFull->color = engine::Color{1, 1, 1, engine::Mathf::Clamp01(alpha)};
}

// Swings between 0.25 and 1 from 1 on. It holds while the game is paused, so that the pause
// fade-out can run and the blink goes on from the same phase afterwards.
void FuelProgressBarDial::Blink(float fuel) {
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

void FuelProgressBarDial::Reflect(engine::TypeBuilder<FuelProgressBarDial>& type) {
    type.Field("barFuelFull", &FuelProgressBarDial::barFuelFull)
        .Field("barFuelLow", &FuelProgressBarDial::barFuelLow)
        .Field("blendStart", &FuelProgressBarDial::blendStart)
        .Field("blendEnd", &FuelProgressBarDial::blendEnd)
        .Field("dialHand", &FuelProgressBarDial::dialHand)
        .PrivateField("_fuelController", &FuelProgressBarDial::_fuelController)
        .PrivateField("_canvasGroup", &FuelProgressBarDial::_canvasGroup)
        .PrivateField("_blinkStartTime", &FuelProgressBarDial::_blinkStartTime)
        .PrivateField("_isBlinking", &FuelProgressBarDial::_isBlinking);
}
