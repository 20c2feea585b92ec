#pragma once
// Spins the propeller with the throttle.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Skylark {

class AeroplaneController;

class SimplePropellerAnimator : public engine::Behaviour {
public:
    // Applied to maxRpm as it stands: 60, not 6, so full throttle spins at 120000 degrees a second.
    static constexpr float RPM_TO_DPS = 60;

    engine::Ref<engine::GameObject> propellerModel;
    float maxRpm = 2000;
    bool rotateAroundX = false;

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<SimplePropellerAnimator>& type);

private:
    engine::Ref<AeroplaneController> _airplane;
};

}  // namespace Skylark
