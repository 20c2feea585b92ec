#pragma once
// Feeds the flight model from the named virtual axes each physics step. The axes are read as
// requested attitudes, so a centred stick steers back to level flight.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Skylark {

class AeroplaneController;

class AirplaneUserControl : public engine::Behaviour {
public:
    float maxRollAngle = 80;
    float maxPitchAngle = 80;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    static void Reflect(engine::TypeBuilder<AirplaneUserControl>& type);

private:
    engine::Routine SoftStart();
    void AdjustInputForMobileControls(float& roll, float& pitch, float& throttle) const;

    engine::Ref<AeroplaneController> _airplane;
};

}  // namespace Skylark
