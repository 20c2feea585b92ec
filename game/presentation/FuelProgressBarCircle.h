#pragma once
// The ring fuel gauge: a full ring over a low one, both emptying with the tank (or shrinking with
// it). The rest of its life is the shared gauge's.

#include "game/presentation/FuelProgressBar.h"

class FuelProgressBarCircle : public FuelProgressBar {
public:
    // Scale both images by the fuel instead of filling them.
    bool decreaseByScaling = false;

    static void Reflect(engine::TypeBuilder<FuelProgressBarCircle>& type);

protected:
    void ShowLevel(float fuel) override;
};
