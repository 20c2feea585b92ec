/*
 * Hands the fuel to a slider, whose value change then drives the images through
 * HandleSliderValueChanged, so the fit and the blend follow the slider and not the frame.
 */
#include "game/presentation/FuelProgressBarRect.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"

void FuelProgressBarRect::Start() {
    FuelProgressBar::Start();
    if (!enabled()) return;  // no fuel model: the gauge switched itself off
    _slider = GetComponent<engine::Slider>();
}

// The fill follows the value, then HandleSliderValueChanged.
void FuelProgressBarRect::ShowLevel(float fuel) {
    // Without a slider the blend stops as well, since only the handler calls Blend here.
    if (_slider) _slider->SetValue(fuel);
}

void FuelProgressBarRect::HandleSliderValueChanged() {
    if (!_slider) return;
    auto* full = barFuelFull ? barFuelFull->GetComponent<engine::RectTransform>() : nullptr;
    auto* low = barFuelLow ? barFuelLow->GetComponent<engine::RectTransform>() : nullptr;
    // Both images then end at the same anchor, so the low one does not stick out past the fill as
    // the full one thins.
    if (full && low) low->anchorMax = full->anchorMax;
    Blend(_slider->value());
}

void FuelProgressBarRect::Reflect(engine::TypeBuilder<FuelProgressBarRect>& type) {
    ReflectShared(type);
    type.PrivateField("_slider", &FuelProgressBarRect::_slider)
        .Method("HandleSliderValueChanged", &FuelProgressBarRect::HandleSliderValueChanged);
}

namespace {
const Skylark::GameType<FuelProgressBarRect> registration("FuelProgressBarRect");
}  // namespace
