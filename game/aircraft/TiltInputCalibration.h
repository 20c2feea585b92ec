#pragma once
// Takes the way the player holds the device as the tilt steering's centre: a while after Play
// is pressed, and at once after every resume from pause, while tilt steering is chosen. A popup
// asks the player to hold still for the few seconds before the reading.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/TiltInput.h"

namespace Skylark {

class TiltInputCalibration : public engine::Behaviour {
public:
    engine::Ref<engine::TiltInput> calibrationTarget;
    engine::Ref<engine::GameObject> calibrationPopup;
    float delayAfterStartPlay = 8;

    void OnEnable() override;
    void OnDisable() override;

    // The Play handler: calibrates after delayAfterStartPlay, when tilt steering is on.
    virtual void CalibrateDelayed();
    // The resume handler: calibrates now, when tilt steering is on.
    virtual void Calibrate();

    static void Reflect(engine::TypeBuilder<TiltInputCalibration>& type);

private:
    engine::Routine CalibrationRoutine(float delay);
    void TakeCurrentAttitudeAsCentre();
};

}  // namespace Skylark
