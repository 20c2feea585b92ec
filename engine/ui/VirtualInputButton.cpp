/*
 * Counts the fingers on the widget so that only the first press and the last release reach
 * VirtualInput; a second finger neither presses again nor lets go early.
 */
#include "engine/ui/VirtualInputButton.h"

#include "engine/input/VirtualInput.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void VirtualInputButton::Reflect(TypeBuilder<VirtualInputButton>& type) {
    type.Field("buttonName", &VirtualInputButton::buttonName);
}

void VirtualInputButton::OnPointerDown(PointerEventData& data) {
    data.useDragThreshold = false;
    if (fingers_++ == 0) VirtualInput::SetButtonDown(buttonName);
}

void VirtualInputButton::OnPointerUp(PointerEventData&) {
    // The first test ignores a release that comes after OnDisable has zeroed the count.
    if (fingers_ > 0 && --fingers_ == 0) VirtualInput::SetButtonUp(buttonName);
}

void VirtualInputButton::OnDisable() {
    if (fingers_ == 0) return;
    fingers_ = 0;
    VirtualInput::SetButtonUp(buttonName);
}

namespace {
const ComponentType<VirtualInputButton> registration(UiTypes(), "VirtualInputButton");
}  // namespace

}  // namespace engine
