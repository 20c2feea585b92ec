/*
 * Turns a pointer click or a submit into onClick, both through Press() so that the same checks
 * apply to each.
 */
#include "engine/ui/Button.h"

#include "engine/ui/UiTypes.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Field("onClick", &Button::onClick);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

namespace {
const ComponentType<Button, Selectable> registration(UiTypes(), "Button");
}  // namespace

}  // namespace engine
