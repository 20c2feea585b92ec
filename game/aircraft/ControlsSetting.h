#pragma once
// The settings screen's control choices: shows the stored preferences on its toggles when the
// screen starts, and stores what the player switches. Every toggle is optional.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Toggle.h"

class ControlsSetting : public engine::Behaviour {
public:
    // Keyboard play.
    engine::Ref<engine::Toggle> classicControls;
    engine::Ref<engine::Toggle> mouseControls;
    engine::Ref<engine::Toggle> casualControls;
    engine::Ref<engine::Toggle> inversePitchStandalone;
    // Touch play.
    engine::Ref<engine::Toggle> touchControls;
    engine::Ref<engine::Toggle> tiltControls;
    engine::Ref<engine::Toggle> inversePitchMobile;

    void Start() override;

    // Bound to the toggles' value-changed events.
    virtual void OnRollEnabledChanged(bool activated);
    // Mouse steering needs the classic roll controls, so switching it on switches roll on too.
    virtual void OnMouseEnabledChanged(bool activated);
    virtual void OnInversePitchChanged(bool activated);
    virtual void OnTiltEnabledChanged(bool activated);

    static void Reflect(engine::TypeBuilder<ControlsSetting>& type);
};
