/*
 * Sets the tilt steering's centre from a single reading of the device's acceleration. The Play and
 * resume events lead to the same routine and differ only in the delay they pass. The routine shows
 * the popup, waits, reads, stores the result in calibrationTarget and hides the popup. Whether
 * tilt steering is on is checked when the event arrives, not again after the waits.
 */
#include "game/aircraft/TiltInputCalibration.h"

#include "game/aircraft/ControlsPrefs.h"
#include "game/core/GameType.h"
#include "game/core/UIEventsPublisher.h"
#include "game/level/PauseController.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace Skylark {

namespace {
// How long the player is asked to hold the device still before it is read.
constexpr double kHoldStillSeconds = 3.0;
}  // namespace

void TiltInputCalibration::OnEnable() {
    UIEventsPublisher::OnPlayEvent.Subscribe({this, &TiltInputCalibration::CalibrateDelayed});
    PauseController::OnUnPauseEvent.Subscribe({this, &TiltInputCalibration::Calibrate});
}

void TiltInputCalibration::OnDisable() {
    UIEventsPublisher::OnPlayEvent.Unsubscribe({this, &TiltInputCalibration::CalibrateDelayed});
    PauseController::OnUnPauseEvent.Unsubscribe({this, &TiltInputCalibration::Calibrate});
}

void TiltInputCalibration::CalibrateDelayed() {
    // With the default delay of 8 seconds and the 3 seconds of holding still, the reading comes
    // about 11 seconds after Play. Tilt switched on during that time does not start a calibration
    // by itself.
    if (ControlsPrefs::IsTiltEnabled()) StartRoutine(CalibrationRoutine(delayAfterStartPlay));
}

void TiltInputCalibration::Calibrate() {
    if (ControlsPrefs::IsTiltEnabled()) StartRoutine(CalibrationRoutine(0));
}

// A routine already running goes on when another starts.
engine::Routine TiltInputCalibration::CalibrationRoutine(float delay) {
    // A delay of 0, as after a resume, skips this wait entirely and goes straight to the popup.
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    if (calibrationPopup) calibrationPopup->SetActive(true);
    // The reading is taken once, at the end of this wait; movement before then has no effect on
    // it.
    co_await engine::WaitForSeconds(kHoldStillSeconds);
    if (!calibrationTarget) co_return;
    TakeCurrentAttitudeAsCentre();
    if (calibrationPopup) calibrationPopup->SetActive(false);
}

void TiltInputCalibration::TakeCurrentAttitudeAsCentre() {
    // A zero reading (no sensor) gives angle 0.
    float angle = engine::TiltInput::TiltAngle(engine::Input::acceleration(),
                                               calibrationTarget->tiltAroundAxis);
    // Stored negated, so that adding it to the same angle gives 0: a device held at 30 degrees
    // stores -30. The clamp keeps the offset within half a turn either way.
    calibrationTarget->centreAngleOffset = -std::clamp(angle, -180.0f, 180.0f);
}

void TiltInputCalibration::Reflect(engine::TypeBuilder<TiltInputCalibration>& type) {
    type.Field("calibrationTarget", &TiltInputCalibration::calibrationTarget)
        .Field("calibrationPopup", &TiltInputCalibration::calibrationPopup)
        .Field("delayAfterStartPlay", &TiltInputCalibration::delayAfterStartPlay)
        .Method("CalibrateDelayed", &TiltInputCalibration::CalibrateDelayed)
        .Method("Calibrate", &TiltInputCalibration::Calibrate);
}

namespace {
const GameType<TiltInputCalibration> registration("TiltInputCalibration");
}  // namespace

}  // namespace Skylark
