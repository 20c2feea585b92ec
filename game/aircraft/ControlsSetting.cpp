/*
 * Carries the control choices between ControlsPrefs and the settings screen's toggles, in both
 * directions. Start reads the preferences and sets the toggles from them; the handlers write each
 * switched value straight back, so the toggles are only a view and ControlsPrefs holds the state.
 * Mouse and roll are two preferences behind three keyboard choices, which makes the order of the
 * tests in Start and the extra write in the mouse handler depend on each other.
 */
#include "game/aircraft/ControlsSetting.h"

#include "game/aircraft/ControlsPrefs.h"
#include "game/core/GameType.h"

namespace {

// Switches on and never off: the other toggles of the same choice are left as they are.
void TurnOn(const engine::Ref<engine::Toggle>& toggle) {
    if (toggle) toggle->SetIsOn(true);
}

void Show(const engine::Ref<engine::Toggle>& toggle, bool on) {
    if (toggle) toggle->SetIsOn(on);
}

}  // namespace

void ControlsSetting::Start() {
    // Mouse has to be tested before roll, because switching mouse on stores roll as well. With
    // mouse and roll both true this picks mouseControls; the other order would show
    // classicControls. Roll alone gives classic, neither gives casual.
    if (ControlsPrefs::IsMouseEnabled())
        TurnOn(mouseControls);
    else if (ControlsPrefs::IsRollEnabled())
        TurnOn(classicControls);
    else
        TurnOn(casualControls);
    Show(inversePitchStandalone, ControlsPrefs::IsInversePitch());
    TurnOn(ControlsPrefs::IsTiltEnabled() ? tiltControls : touchControls);
    Show(inversePitchMobile, ControlsPrefs::IsInversePitch());
}

void ControlsSetting::OnRollEnabledChanged(bool activated) {
    ControlsPrefs::SetRollEnabled(activated);
}

void ControlsSetting::OnMouseEnabledChanged(bool activated) {
    ControlsPrefs::SetMouseEnabled(activated);
    // Nothing is undone when mouse goes off: roll stays true, so if nothing else changes it the
    // next Start shows the classic choice.
    if (activated) ControlsPrefs::SetRollEnabled(true);
}

// The isOn comparison passes over the toggle that already shows the new value. The other one is
// set without notification, so that updating it does not come back into this handler.
void ControlsSetting::OnInversePitchChanged(bool activated) {
    ControlsPrefs::SetInversePitch(activated);
    // The keyboard's choices and the phone's each have one: the other one shows the change too.
    for (const engine::Ref<engine::Toggle>* toggle : {&inversePitchStandalone, &inversePitchMobile})
        if (*toggle && (*toggle)->isOn() != activated) (*toggle)->SetIsOnWithoutNotify(activated);
}

void ControlsSetting::OnTiltEnabledChanged(bool activated) {
    ControlsPrefs::SetTiltEnabled(activated);
}

void ControlsSetting::Reflect(engine::TypeBuilder<ControlsSetting>& type) {
    type.Field("classicControls", &ControlsSetting::classicControls)
        .Field("mouseControls", &ControlsSetting::mouseControls)
        .Field("casualControls", &ControlsSetting::casualControls)
        .Field("inversePitchStandalone", &ControlsSetting::inversePitchStandalone)
        .Field("touchControls", &ControlsSetting::touchControls)
        .Field("tiltControls", &ControlsSetting::tiltControls)
        .Field("inversePitchMobile", &ControlsSetting::inversePitchMobile)
        .Method("OnRollEnabledChanged", &ControlsSetting::OnRollEnabledChanged)
        .Method("OnMouseEnabledChanged", &ControlsSetting::OnMouseEnabledChanged)
        .Method("OnInversePitchChanged", &ControlsSetting::OnInversePitchChanged)
        .Method("OnTiltEnabledChanged", &ControlsSetting::OnTiltEnabledChanged);
}

namespace {
const Skylark::GameType<ControlsSetting> registration("ControlsSetting");
}  // namespace
