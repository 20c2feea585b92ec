#pragma once
// Fades the world's colours in from grey shortly after take-off.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class ColorCorrection;
}

namespace Skylark {

class SaturationController : public engine::Behaviour {
public:
    void Start() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<SaturationController>& type);

private:
    void OnTakeOff();
    engine::Routine OnTakeOffCore();

    engine::Ref<engine::ColorCorrection> _colorCorrectionFx;
    float _saturationTweenStartTime = 0;
};

}  // namespace Skylark
