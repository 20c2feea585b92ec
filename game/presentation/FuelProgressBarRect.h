#pragma once
// The bar fuel gauge: a slider on the same object shows the tank, its fill being the full image,
// with the low image kept under exactly the filled part. Hidden until take-off; faded out on
// pause and when the tank runs dry, back on resume and on a revive. The full image fades away
// as the fuel gets low, and the whole gauge blinks below the low mark.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace Skylark {
class FuelController;
}

class FuelProgressBarRect : public engine::Behaviour {
public:
    engine::Ref<engine::Image> barFuelFull;
    engine::Ref<engine::Image> barFuelLow;
    // Fuel levels between which the full image fades away.
    float blendStart = 0.5f;
    float blendEnd = 0.2f;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Bound to the slider's value change: fits the low image to the fill and blends from the
    // slider's value.
    void HandleSliderValueChanged();

    static void Reflect(engine::TypeBuilder<FuelProgressBarRect>& type);

private:
    void FadeIn();
    void FadeOut();
    void Blend(float fuel);
    void Blink(float fuel);

    engine::Ref<Skylark::FuelController> _fuelController;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Slider> _slider;
    // Game time at which the running blink began.
    float _blinkStartTime = 0;
    bool _isBlinking = false;
};
