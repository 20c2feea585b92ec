#pragma once
// Steering by tilting the device: each frame the tilt angle, read from the accelerometer about
// the chosen device axis, is written to a virtual axis as -1..1 (full tilt either way reads
// +-1). The centre offset makes the attitude the player holds at calibration read 0.
//
// Registers its axis name while enabled and unregisters it when disabled, so that whichever
// control set is active owns the name.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/VirtualInput.h"

#include <memory>
#include <string>

namespace engine {

class TiltInput : public Behaviour {
  public:
    enum class AxisOption : int {
        ForwardAxis = 0,   // turning the device like a steering wheel: x against -y
        SidewaysAxis = 1,  // tipping it toward or away from the player: z against -y
    };

    std::string axisName = "Horizontal";
    AxisOption tiltAroundAxis = AxisOption::ForwardAxis;
    // Degrees either side of the centre that give full deflection.
    float fullTiltAngle = 25;
    // Degrees added to the measured angle; set by calibration.
    float centreAngleOffset = 0;

    static void Reflect(TypeBuilder<TiltInput>& type);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The device's tilt in degrees about the chosen axis (0 for a zero reading), without the
    // centre offset.
    static float TiltAngle(const Vector3& acceleration, AxisOption option);
    // The value written for that acceleration with this component's settings.
    float AxisValue(const Vector3& acceleration) const;

  private:
    std::shared_ptr<VirtualAxis> axis_;
};

}  // namespace engine
