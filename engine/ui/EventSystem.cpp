/*
 * Turns the frame's pointer events into calls on the components under the pointers, and hands the
 * keyboard focus to a FocusNavigator. PollInput sends each event to Press, Move or Release, which
 * share one Pointer record per pointer id: Press makes it and stores the handlers it finds, Move
 * updates it and starts drags, Release removes it before calling a handler. Stored handlers are
 * checked again before each call, since an earlier call may have switched them off. Hit tests go
 * through the draw order backwards, so the graphic drawn last wins.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/internal/FocusNavigator.h"
#include "engine/ui/internal/UiDrawList.h"

#include <algorithm>

namespace engine {

namespace {

// The system made last. Each system keeps the one before it in previous_ and puts it back here if
// it is still the current one when it is destroyed.
EventSystem* currentSystem = nullptr;

// The first enabled component implementing H on the object or above it.
template <class H>
Component* FindHandler(GameObject* from) {
    for (GameObject* at = from; at; at = at->parent())
        for (const auto& component : at->components())
            if (component->isActiveAndEnabled() && dynamic_cast<H*>(component.get()))
                return component.get();
    return nullptr;
}

// Null when the Ref gives nothing or its component is no longer active and enabled, so a handler
// switched off between press and release hears nothing more.
template <class H>
H* Live(const Ref<Component>& handler) {
    Component* component = handler.get();
    return component && component->isActiveAndEnabled() ? dynamic_cast<H*>(component) : nullptr;
}

}  // namespace

EventSystem::EventSystem()
    : navigator_(std::make_unique<FocusNavigator>()), previous_(currentSystem) {
    currentSystem = this;
}

EventSystem::~EventSystem() {
    if (currentSystem == this) currentSystem = previous_;
}

EventSystem* EventSystem::current() {
    return currentSystem;
}

void EventSystem::PollInput() {
    InputSystem* input = InputSystem::Current();
    if (!input) return;
    // If the input has not polled in this frame, its events are from an earlier one. The message
    // is logged once per system, and routing goes on all the same.
    if (input->state().polledFrame != Engine::Current().clock().frameCount() && !reportedOrder_) {
        Log::Error("EventSystem: add the InputSystem module before the EventSystem.");
        reportedOrder_ = true;
    }
    // A copy, so that a handler that changes the input state cannot disturb the loop.
    std::vector<PointerEvent> events = input->state().pointerEvents;
    for (const PointerEvent& event : events)
        Route(event);
    // Hovering needs a mouse that has been moved; a phone has none.
    const auto& state = input->state();
    // Stays set after the first movement, so a mouse at rest goes on hovering.
    if (state.mouseDelta.x != 0 || state.mouseDelta.y != 0) mouseSeen_ = true;
    bool hovering = mouseSeen_ && !Application::isMobilePlatform();
    Graphic* under = hovering ? RaycastTopmost(state.mousePosition) : nullptr;
    hovered_ = under ? &under->gameObject() : nullptr;
    // A press being caught for a new binding is not the interface's.
    if (input->capturing()) return;
    // Unscaled time, so that a time scale of 0 does not stop the navigator's clock.
    navigator_->Poll(*input, static_cast<float>(Engine::Current().clock().unscaledDeltaTime()));
}

void EventSystem::Route(const PointerEvent& event) {
    switch (event.kind) {
        case PointerEvent::Kind::Down:
            Press(event.pointerId, event.position);
            break;
        case PointerEvent::Kind::Move:
            Move(event.pointerId, event.position);
            break;
        case PointerEvent::Kind::Up:
            Release(event.pointerId, event.position);
            break;
    }
}

// The position comes from the record but the delta from the caller, who must work it out before
// overwriting the position. pointerEnter stays the object pressed on, even when the pointer has
// since left it.
PointerEventData EventSystem::DataFor(int id, const Pointer& pointer, Vector2 delta) const {
    PointerEventData data;
    data.pointerId = id;
    data.position = pointer.position;
    data.delta = delta;
    data.pressPosition = pointer.pressPosition;
    data.dragging = pointer.dragging;
    data.useDragThreshold = pointer.useDragThreshold;
    data.pointerEnter = pointer.pressedOn.get();
    return data;
}

void EventSystem::Press(int id, Vector2 position) {
    // Told before the hit test, so a press that lands on nothing counts as well.
    navigator_->PointerPressed();
    Pointer pointer;
    pointer.position = pointer.pressPosition = position;
    Graphic* hit = RaycastTopmost(position);
    GameObject* on = hit ? &hit->gameObject() : nullptr;
    pointer.pressedOn = on;
    PointerEventData data = DataFor(id, pointer, {0, 0});
    if (on) {
        // Found before the press handler runs, which may change what is there.
        pointer.upHandler = FindHandler<IPointerUpHandler>(on);
        pointer.clickHandler = FindHandler<IPointerClickHandler>(on);
        pointer.dragHandler = FindHandler<IDragHandler>(on);
        if (Component* down = FindHandler<IPointerDownHandler>(on))
            dynamic_cast<IPointerDownHandler*>(down)->OnPointerDown(data);
    }
    // The press handler got the data by reference and may have cleared this flag, so it is copied
    // back before the record is stored. A press on nothing is stored too; without handlers, its
    // moves and its release call no one.
    pointer.useDragThreshold = data.useDragThreshold;
    pointers_[id] = pointer;
}

void EventSystem::Move(int id, Vector2 position) {
    auto found = pointers_.find(id);
    // A move without a recorded press, such as one after the release, is dropped.
    if (found == pointers_.end()) return;
    Pointer& pointer = found->second;
    Vector2 delta = position - pointer.position;
    pointer.position = position;
    IDragHandler* drag = Live<IDragHandler>(pointer.dragHandler);
    if (!drag) return;
    if (!pointer.dragging) {
        float moved = glm::length(position - pointer.pressPosition);
        // With the threshold at 10, a press at (100, 100) moved to (106, 100) has gone 6 pixels
        // and waits. At (106, 108) it has gone 10, which is not below the threshold, so the drag
        // begins. The first delta is (0, 8), measured from the last event and not from the press.
        if (pointer.useDragThreshold && moved < pixelDragThreshold) return;
        // Set before the data is built, so that the begin event already reads as dragging. The
        // record keeps it until the release, so the threshold is passed once per press.
        pointer.dragging = true;
        // Dragging something other than what was pressed (a list under a button) is no click.
        if (pointer.dragHandler != pointer.clickHandler) pointer.eligibleForClick = false;
        PointerEventData begin = DataFor(id, pointer, delta);
        if (auto* beginHandler = Live<IBeginDragHandler>(pointer.dragHandler))
            beginHandler->OnBeginDrag(begin);
    }
    PointerEventData data = DataFor(id, pointer, delta);
    // Checked again because OnBeginDrag may have disabled the handler; otherwise the movement that
    // begins a drag also gives its first OnDrag.
    if (IDragHandler* still = Live<IDragHandler>(pointer.dragHandler)) still->OnDrag(data);
}

void EventSystem::Release(int id, Vector2 position) {
    auto found = pointers_.find(id);
    if (found == pointers_.end()) return;
    // Copied and erased before a handler runs, so a second release of this id finds nothing.
    Pointer pointer = found->second;
    pointers_.erase(found);
    Vector2 delta = position - pointer.position;
    pointer.position = position;
    PointerEventData data = DataFor(id, pointer, delta);
    if (auto* up = Live<IPointerUpHandler>(pointer.upHandler)) up->OnPointerUp(data);
    if (pointer.eligibleForClick && pointer.clickHandler) {
        // Tested after OnPointerUp, so what that handler moved or hid counts. The graphic need not
        // be the one pressed, as long as the search upwards ends at the same handler: pressing a
        // button's label and releasing on its background still clicks.
        Graphic* hit = RaycastTopmost(position);
        Component* here = hit ? FindHandler<IPointerClickHandler>(&hit->gameObject()) : nullptr;
        if (here && here == pointer.clickHandler.get())
            if (auto* click = Live<IPointerClickHandler>(pointer.clickHandler))
                click->OnPointerClick(data);
    }
    if (pointer.dragging)
        if (auto* end = Live<IEndDragHandler>(pointer.dragHandler)) end->OnEndDrag(data);
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<Graphic*> graphics = GraphicsInDrawOrder();
    std::vector<Graphic*> hits;
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if ((*it)->CatchesPointerAt(screenPoint)) hits.push_back(*it);
    return hits;
}

// Gives the first entry of RaycastAll, or null when that is empty, but stops there without testing
// the graphics behind.
Graphic* EventSystem::RaycastTopmost(Vector2 screenPoint) const {
    std::vector<Graphic*> graphics = GraphicsInDrawOrder();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if ((*it)->CatchesPointerAt(screenPoint)) return *it;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Any negative id asks about the mouse, not just -1.
    if (pointerId < 0) {
        Vector3 mouse = Input::mousePosition();
        return RaycastTopmost({mouse.x, mouse.y}) != nullptr;
    }
    for (const Touch& touch : Input::touches())
        if (touch.fingerId == pointerId) return RaycastTopmost(touch.position) != nullptr;
    return false;
}

}  // namespace engine

namespace engine {

// The navigator is made in the constructor and not replaced, so these forwarding calls need no
// null check.
Selectable* EventSystem::selected() const {
    return navigator_->selected();
}
bool EventSystem::focusVisible() const {
    return navigator_->visible();
}
void EventSystem::SetSelected(Selectable* selectable) {
    navigator_->Select(selectable);
}
bool EventSystem::MoveFocus(MoveDirection direction) {
    return navigator_->Move(direction);
}
bool EventSystem::TabFocus(bool backwards) {
    return navigator_->Tab(backwards);
}
bool EventSystem::SubmitFocus() {
    return navigator_->Submit();
}
bool EventSystem::GoBack(KeyCode key) {
    return navigator_->Back(key);
}

}  // namespace engine
