#pragma once
// Shows either the tilt controls or the touch sticks during flight, following the player's
// tilt choice as it changes and applying it again when Play is pressed. It listens from its
// start until it is disabled, once in its life.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

class MobileInputUIActivator : public engine::Behaviour {
public:
    // Shown only while steering by tilt (the tilt control, its calibration).
    std::vector<engine::Ref<engine::GameObject>> tiltUIElements;
    // Shown only while steering with the touch sticks.
    std::vector<engine::Ref<engine::GameObject>> touchUIElements;

    void Start() override;
    void OnDisable() override;

    void HandleTiltEnabled();
    void HandleTiltDisabled();
    // Hides the other mode's elements before showing this mode's, so that the axis names the
    // two sets share end up with the shown set.
    void UpdateUI();

    static void Reflect(engine::TypeBuilder<MobileInputUIActivator>& type);

private:
    bool _isTiltUiMode = false;
};
