/*
 * Flips an on/off state and keeps the check mark and the group in step with it. Clicks and submits
 * meet in OnSubmit, scripts use the setters, and both routes end in Set.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void Toggle::Reflect(TypeBuilder<Toggle>& type) {
    type.Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::Start() {
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    OnSubmit();
}

void Toggle::OnSubmit() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ToggleGroup* inGroup = group.get();
    if (isOn_ && inGroup && !inGroup->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    // Also ends the exchange with the group, since toggles that are already off stop here.
    if (isOn_ == on) return;
    isOn_ = on;
    ShowGraphic();
    // The others switch off, and raise their events, before this toggle raises its own.
    if (on)
        if (ToggleGroup* inGroup = group.get()) inGroup->NotifyToggleOn(*this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic.get()) mark->SetDrawnAlpha(isOn_ ? 1.0f : 0.0f);
}

namespace {
const ComponentType<Toggle, Selectable> registration(UiTypes(), "Toggle");
}  // namespace

}  // namespace engine
