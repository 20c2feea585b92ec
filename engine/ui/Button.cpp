/*
 * Turns a pointer click or a direct Press() into onClick, provided the button is active and
 * interactable.
 */
#include "engine/ui/Button.h"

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

}  // namespace engine
