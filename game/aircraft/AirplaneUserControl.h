#pragma once
// Feeds the flight model from the named virtual axes each physics step. The axes are read as
// requested attitudes, so a centred stick steers back to level flight. Each flight begins with a
// soft start of 3 s without aerodynamic correction: when the control starts, and again whenever
// it is switched back on afterwards (the level showing the chosen aircraft, a hold released).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Skylark {

class AeroplaneController;

class AirplaneUserControl : public engine::Behaviour {
public:
    float maxRollAngle = 80;
    float maxPitchAngle = 80;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<AirplaneUserControl>& type);

private:
    void BeginSoftStart();
    engine::Routine SoftStart();
    void EndSoftStart();
    void AdjustInputForMobileControls(float& roll, float& pitch, float& throttle) const;

    engine::Ref<AeroplaneController> _airplane;
    bool _started = false;
    // The aircraft's own aerodynamic effect, held while the soft start has it at 0.
    float aerodynamicEffect = 0;
    bool _softStartPending = false;
    engine::RoutineId _softStart = 0;
};

}  // namespace Skylark
