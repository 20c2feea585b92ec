/*
 * Presents an on-screen button to TouchControls under its name, counting presses so that several
 * fingers can share it.
 */
#include "engine/ui/TouchButton.h"

#include "engine/input/TouchControls.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void TouchButton::Reflect(TypeBuilder<TouchButton>& type) {
    type.Field("buttonName", &TouchButton::buttonName);
}

void TouchButton::OnEnable() {
    TouchControls::SetButton(buttonName, false);
}

void TouchButton::OnPointerDown(PointerEventData&) {
    ++fingers_;
    TouchControls::SetButton(buttonName, true);
}

void TouchButton::OnPointerUp(PointerEventData&) {
    // With two fingers down, lifting one leaves a count of 1. A release arriving after OnDisable
    // cleared the count cannot take it below zero.
    if (fingers_ > 0) --fingers_;
    TouchControls::SetButton(buttonName, isHeld());
}

void TouchButton::OnDisable() {
    fingers_ = 0;
    TouchControls::RemoveButton(buttonName);
}

namespace {
const ComponentType<TouchButton> registration(UiTypes(), "TouchButton");
}  // namespace

}  // namespace engine
