#pragma once
// The dial fuel gauge: a needle over a half dial, from +90 degrees at empty to -90 at full, with a
// full image over a low one. The rest of its life is the shared gauge's.

#include "game/presentation/FuelProgressBar.h"

class FuelProgressBarDial : public FuelProgressBar {
public:
    engine::Ref<engine::Image> dialHand;

    static void Reflect(engine::TypeBuilder<FuelProgressBarDial>& type);

protected:
    void ShowLevel(float fuel) override;
};
