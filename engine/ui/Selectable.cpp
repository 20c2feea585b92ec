#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void Selectable::Reflect(TypeBuilder<Selectable>& type) {
    type.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* target = graphic()) target->SetTint(normalColor);
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(gameObject());
}

Selectable::State Selectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    return IsHovered() ? State::Highlighted : State::Normal;
}

bool Selectable::IsHovered() const {
    EventSystem* events = EventSystem::current();
    GameObject* hovered = events ? events->hovered() : nullptr;
    return hovered && hovered->transform().IsChildOf(transform());
}

Graphic* Selectable::graphic() const {
    if (Graphic* target = targetGraphic.get()) return target;
    return GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
    Graphic* target = graphic();
    if (!target) return;
    switch (state()) {
        case State::Normal:
            target->SetTint(normalColor);
            break;
        case State::Highlighted:
            target->SetTint(highlightedColor);
            break;
        case State::Pressed:
            target->SetTint(pressedColor);
            break;
        case State::Disabled:
            target->SetTint(disabledColor);
            break;
    }
}

namespace {
const ComponentType<Selectable> registration(UiTypes(), "Selectable");
}  // namespace

}  // namespace engine
