#pragma once
// The user interface's pointer routing and keyboard navigation, an engine module: at the input
// step of each frame it takes the frame's pointer events (touches; the left mouse button on the
// desktop) and sends presses, releases, clicks and drags to the widgets under the pointers
// (PointerEvents.h); then it reads the keys that move the focus between controls, press the
// focused one and go back from a screen.
//
// Keys, the same on every screen: the arrows, the d-pad or the left stick move the focus to the
// nearest control that way (Selectable::navigation: a control may allow one axis only, or name
// its neighbours), Tab and Shift+Tab go through the controls in order (navigationOrder, then
// reading order), Enter or A presses the focused control, and Escape or B runs the back action
// of the screen in front (BackAction.h). The first key shows the focus where it is, or on the
// first control, without moving or pressing anything; a pointer press hides it again. Keys the
// interface used read as not gone down for the rest of the frame.
// Add it to the engine after the InputSystem, so that it sees this frame's input:
//
//     engine::InputSystem input;
//     engine::EventSystem events;
//     engine.AddModule(input);
//     engine.AddModule(events);

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Component;
class FocusNavigator;
class Graphic;
struct PointerEvent;

class EventSystem : public EngineModule {
  public:
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Null when there is none.
    static EventSystem* current();

    // Pixels a pressed pointer moves before a drag begins.
    float pixelDragThreshold = 10;

    // Frame step 3, after the InputSystem's.
    void PollInput() override;

    // Whether the pointer is over a graphic that catches pointers: -1 is the mouse, other ids
    // are touches (a finger id that is not down is over nothing).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The object of the topmost graphic under the mouse this frame (desktop hover), or null.
    GameObject* hovered() const { return hovered_.get(); }
    // The topmost graphic that catches a pointer at this screen point, or null.
    Graphic* RaycastTopmost(Vector2 screenPoint) const;
    // Every graphic there, front to back.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;

    // --- The focus of the keyboard and controllers ---
    // The control Enter or A presses, or null.
    Selectable* selected() const;
    // Whether the focus is shown (a ring about the control, and its highlighted tint).
    bool focusVisible() const;
    // Focuses a control and shows the focus; null takes the focus away.
    void SetSelected(Selectable* selectable);
    // What the keys do, for tests and the input script; each true when the interface used it.
    bool MoveFocus(MoveDirection direction);
    bool TabFocus(bool backwards = false);
    bool SubmitFocus();
    // The back action of the screen in front that listens to `key`.
    bool GoBack(KeyCode key = KeyCode::Escape);

  private:
    struct Pointer {
        Vector2 position{0, 0};
        Vector2 pressPosition{0, 0};
        Ref<GameObject> pressedOn;
        Ref<Component> upHandler;
        Ref<Component> clickHandler;
        Ref<Component> dragHandler;
        bool useDragThreshold = true;
        bool dragging = false;
        bool eligibleForClick = true;
    };

    void Route(const PointerEvent& event);
    void Press(int id, Vector2 position);
    void Move(int id, Vector2 position);
    void Release(int id, Vector2 position);
    PointerEventData DataFor(int id, const Pointer& pointer, Vector2 delta) const;

    std::map<int, Pointer> pointers_;
    std::unique_ptr<FocusNavigator> navigator_;
    Ref<GameObject> hovered_;
    bool mouseSeen_ = false;
    EventSystem* previous_ = nullptr;
    bool reportedOrder_ = false;
};

}  // namespace engine
