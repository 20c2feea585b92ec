/*
 * Runs a timed fade of the colour correction's saturation, started by the take-off event. Start
 * subscribes only if the scene has a ColorCorrection. The routine waits out the delay, notes the
 * time in _saturationTweenStartTime, and from then on sets the saturation once a frame from the
 * time elapsed since.
 */
#include "game/aircraft/SaturationController.h"

#include "game/core/GameType.h"
#include "game/level/TakeOffPublisher.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ColorCorrection.h"

namespace Skylark {

namespace {
constexpr double kDelayAfterTakeOff = 0.5;
constexpr float kFadeSpeed = 1.2f;
constexpr float kFullColour = 0.99f;
}  // namespace

void SaturationController::Start() {
    _colorCorrectionFx = engine::FindObjectOfType<engine::ColorCorrection>();
    if (_colorCorrectionFx)
        TakeOffPublisher::OnTakeOffEvent.Subscribe({this, &SaturationController::OnTakeOff});
}

void SaturationController::OnDisable() {
    TakeOffPublisher::OnTakeOffEvent.Unsubscribe({this, &SaturationController::OnTakeOff});
}

void SaturationController::OnTakeOff() { StartRoutine(OnTakeOffCore()); }

engine::Routine SaturationController::OnTakeOffCore() {
    co_await engine::WaitForSeconds(kDelayAfterTakeOff);
    _saturationTweenStartTime = engine::Time::time();
    // The reference is tested again after each wait, as the effect may be gone by then. If
    // saturation is already 0.99 or more the loop is skipped, so a take-off after a finished fade
    // does not turn the world grey again.
    while (_colorCorrectionFx && _colorCorrectionFx->saturation < kFullColour) {
        float elapsed = engine::Time::time() - _saturationTweenStartTime;
        _colorCorrectionFx->saturation = engine::Mathf::SmoothStep01(elapsed * kFadeSpeed);
        co_await engine::EndOfFrame();
    }
    if (_colorCorrectionFx) _colorCorrectionFx->saturation = 1;
}

void SaturationController::Reflect(engine::TypeBuilder<SaturationController>& type) {
    type.PrivateField("_colorCorrectionFx", &SaturationController::_colorCorrectionFx)
        .PrivateField("_saturationTweenStartTime", &SaturationController::_saturationTweenStartTime)
        .Method("OnTakeOff", &SaturationController::OnTakeOff);
}

namespace {
const GameType<SaturationController> registration("SaturationController");
}  // namespace

}  // namespace Skylark
