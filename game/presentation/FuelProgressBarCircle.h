#pragma once
// The ring fuel gauge: a full ring over a low one, both emptying with the tank. Hidden until
// take-off; faded out on pause and when the tank runs dry, back on resume and on a revive. The
// full ring fades away as the fuel gets low, and the whole gauge blinks below the low mark.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Skylark {
class FuelController;
}

class FuelProgressBarCircle : public engine::Behaviour {
public:
    engine::Ref<engine::Image> barFuelFull;
    engine::Ref<engine::Image> barFuelLow;
    // Fuel levels between which the full image fades away.
    float blendStart = 0.5f;
    float blendEnd = 0.2f;
    // Scale both images by the fuel instead of filling them.
    bool decreaseByScaling = false;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<FuelProgressBarCircle>& type);

private:
    void FadeIn();
    void FadeOut();
    void ShowLevel(float fuel);
    void Blend(float fuel);
    void Blink(float fuel);

    engine::Ref<Skylark::FuelController> _fuelController;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    // Game time at which the running blink began.
    float _blinkStartTime = 0;
    bool _isBlinking = false;
};
