#pragma once
// The bar fuel gauge: a slider on the same object shows the tank, its fill being the full image,
// with the low image kept under exactly the filled part. The full image blends from the slider's
// value; the rest of its life is the shared gauge's.

#include "game/presentation/FuelProgressBar.h"

#include "engine/ui/Slider.h"

class FuelProgressBarRect : public FuelProgressBar {
public:
    void Start() override;

    // Bound to the slider's value change: fits the low image to the fill and blends from the
    // slider's value.
    void HandleSliderValueChanged();

    static void Reflect(engine::TypeBuilder<FuelProgressBarRect>& type);

protected:
    void ShowLevel(float fuel) override;

private:
    engine::Ref<engine::Slider> _slider;
};
