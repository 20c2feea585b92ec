/*
 * Keeps the tilt elements and the touch elements from being shown together, with _isTiltUiMode
 * deciding which set is on. The two tilt handlers set that flag and then call UpdateUI, while the
 * Play event calls UpdateUI directly and applies the flag as it stands. Start must load the
 * preference, subscribe and draw once, in that order; OnDisable takes out the same three
 * subscriptions.
 */
#include "game/aircraft/MobileInputUIActivator.h"

#include "game/aircraft/ControlsPrefs.h"
#include "game/core/GameType.h"
#include "game/core/UIEventsPublisher.h"

#include "engine/core/GameObject.h"

namespace {

// Unset entries in the scene's lists are skipped.
void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->SetActive(active);
}

}  // namespace

void MobileInputUIActivator::Start() {
    // The preferences announce the stored tilt choice when they first load; have them load
    // before listening, so that announcement is not taken for a change.
    static_cast<void>(ControlsPrefs::IsTiltEnabled());
    ControlsPrefs::OnTiltEnabledEvent.Subscribe({this, &MobileInputUIActivator::HandleTiltEnabled});
    ControlsPrefs::OnTiltDisabledEvent.Subscribe(
        {this, &MobileInputUIActivator::HandleTiltDisabled});
    // The events report only changes made from now on, so the starting mode has to be read from
    // the preference itself.
    _isTiltUiMode = ControlsPrefs::IsTiltEnabled();
    UpdateUI();
    UIEventsPublisher::OnPlayEvent.Subscribe({this, &MobileInputUIActivator::UpdateUI});
}

// Each action must name the same object and method as in Start, since a handler is found again by
// equality. If Start has not run yet there is no matching entry, and nothing is removed.
void MobileInputUIActivator::OnDisable() {
    ControlsPrefs::OnTiltEnabledEvent.Unsubscribe(
        {this, &MobileInputUIActivator::HandleTiltEnabled});
    ControlsPrefs::OnTiltDisabledEvent.Unsubscribe(
        {this, &MobileInputUIActivator::HandleTiltDisabled});
    UIEventsPublisher::OnPlayEvent.Unsubscribe({this, &MobileInputUIActivator::UpdateUI});
}

void MobileInputUIActivator::HandleTiltEnabled() {
    _isTiltUiMode = true;
    UpdateUI();
}

void MobileInputUIActivator::HandleTiltDisabled() {
    _isTiltUiMode = false;
    UpdateUI();
}

void MobileInputUIActivator::UpdateUI() {
    const auto& shown = _isTiltUiMode ? tiltUIElements : touchUIElements;
    const auto& hidden = _isTiltUiMode ? touchUIElements : tiltUIElements;
    // An object listed in both sets is switched off here and on again by the next line, so it ends
    // up shown in either mode.
    SetAllActive(hidden, false);
    SetAllActive(shown, true);
}

void MobileInputUIActivator::Reflect(engine::TypeBuilder<MobileInputUIActivator>& type) {
    type.Field("tiltUIElements", &MobileInputUIActivator::tiltUIElements)
        .Field("touchUIElements", &MobileInputUIActivator::touchUIElements)
        .PrivateField("_isTiltUiMode", &MobileInputUIActivator::_isTiltUiMode)
        .Method("HandleTiltEnabled", &MobileInputUIActivator::HandleTiltEnabled)
        .Method("HandleTiltDisabled", &MobileInputUIActivator::HandleTiltDisabled)
        .Method("UpdateUI", &MobileInputUIActivator::UpdateUI);
}

namespace {
const Skylark::GameType<MobileInputUIActivator> registration("MobileInputUIActivator");
}  // namespace
