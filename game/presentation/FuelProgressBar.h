#pragma once
// What the three fuel gauges share. Hidden until take-off; faded out on pause and when the tank
// runs dry, back on resume and on a revive. The full image fades away over the low one as the fuel
// gets low, and the whole gauge blinks below the low mark. Each gauge shows the level its own way
// in ShowLevel.

#include "game/level/FuelController.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

class FuelProgressBar : public engine::Behaviour {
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

    // Declares the shared fields; each gauge's Reflect starts with it, so that every gauge is
    // registered on its own with its own defaults.
    template <class Gauge>
    static void ReflectShared(engine::TypeBuilder<Gauge>& type);

protected:
    // Shows the fuel level (0 empty, 1 full) every frame.
    virtual void ShowLevel(float fuel) = 0;
    void Blend(float fuel);

private:
    void FadeIn();
    void FadeOut();
    void Blink(float fuel);

    engine::Ref<Skylark::FuelController> _fuelController;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    // Game time at which the running blink began.
    float _blinkStartTime = 0;
    bool _isBlinking = false;
};

template <class Gauge>
void FuelProgressBar::ReflectShared(engine::TypeBuilder<Gauge>& type) {
    type.Field("barFuelFull", &FuelProgressBar::barFuelFull)
        .Field("barFuelLow", &FuelProgressBar::barFuelLow)
        .Field("blendStart", &FuelProgressBar::blendStart)
        .Field("blendEnd", &FuelProgressBar::blendEnd)
        .PrivateField("_fuelController", &FuelProgressBar::_fuelController)
        .PrivateField("_canvasGroup", &FuelProgressBar::_canvasGroup)
        .PrivateField("_blinkStartTime", &FuelProgressBar::_blinkStartTime)
        .PrivateField("_isBlinking", &FuelProgressBar::_isBlinking);
}
