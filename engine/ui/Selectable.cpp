/*
 * Tracks whether a control is pressed and tints its graphic to match its state. The state is not
 * stored but worked out on demand from the interactable flag, the canvas groups, the press and the
 * EventSystem's hover and focus. Pointer handlers tint at once, and LateUpdate tints again each
 * frame to catch changes that reach the control through no call. OnEnable and OnDisable maintain a
 * shared list that AllEnabled filters.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"

#include <algorithm>

namespace engine {

namespace {
// The controls between OnEnable and OnDisable, so that keyboard navigation need not look
// through every component of the world for them.
std::vector<Selectable*>& LiveSelectables() {
    // Holds plain pointers, so a control has to leave the list before its memory goes.
    static std::vector<Selectable*> selectables;
    return selectables;
}
}  // namespace

void Selectable::Reflect(TypeBuilder<Selectable>& type) {
    type.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .EnumField("navigation", &Selectable::navigation,
                   {{"Automatic", "Horizontal", "Vertical", "Explicit", "None"}})
        .Field("selectOnUp", &Selectable::selectOnUp)
        .Field("selectOnDown", &Selectable::selectOnDown)
        .Field("selectOnLeft", &Selectable::selectOnLeft)
        .Field("selectOnRight", &Selectable::selectOnRight)
        .Field("navigationOrder", &Selectable::navigationOrder)
        .Field("keyboardArrows", &Selectable::keyboardArrows);
}

// Covers a control destroyed without a preceding OnDisable; erasing a pointer that is no longer
// listed does nothing.
Selectable::~Selectable() {
    std::erase(LiveSelectables(), this);
}

void Selectable::OnEnable() {
    LiveSelectables().push_back(this);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

// Does not ask IsInteractable, so a control switched off in mid-press is still released.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::OnDisable() {
    std::erase(LiveSelectables(), this);
    // Otherwise a control disabled while held could come back still looking pressed.
    pressed_ = false;
    if (Graphic* target = graphic()) target->SetTint(normalColor);
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(gameObject());
}

// The order of the tests is the priority: a held control that stops being interactable shows
// Disabled, and a held one under the mouse shows Pressed.
Selectable::State Selectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    return IsHovered() || IsFocused() ? State::Highlighted : State::Normal;
}

// The pointer may be over a child, such as a button's label, and that counts as hovering the
// control.
bool Selectable::IsHovered() const {
    EventSystem* events = EventSystem::current();
    GameObject* hovered = events ? events->hovered() : nullptr;
    return hovered && hovered->transform().IsChildOf(transform());
}

bool Selectable::IsFocused() const {
    EventSystem* events = EventSystem::current();
    return events && events->focusVisible() && events->selected() == this;
}

Graphic* Selectable::graphic() const {
    if (Graphic* target = targetGraphic.get()) return target;
    return GetComponent<Graphic>();
}

// The list spans all worlds, so other worlds' controls are filtered out, as are those already due
// for destruction. The result is a separate vector, so enabling or disabling controls while
// walking it does not disturb the loop.
std::vector<Selectable*> Selectable::AllEnabled() {
    World& world = World::Current();
    std::vector<Selectable*> selectables;
    for (Selectable* selectable : LiveSelectables())
        if (&selectable->gameObject().world() == &world && !selectable->IsDestroyRequested())
            selectables.push_back(selectable);
    return selectables;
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
