#pragma once
// The user interface's pointer routing, an engine module: at the input step of each frame it
// takes the frame's pointer events (touches; the left mouse button on the desktop) and sends
// presses, releases, clicks and drags to the widgets under the pointers (PointerEvents.h).
// Add it to the engine after the InputSystem, so that it sees this frame's input:
//
//     engine::InputSystem input;
//     engine::EventSystem events;
//     engine.AddModule(input);
//     engine.AddModule(events);

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

#include <map>
#include <vector>

namespace engine {

class Component;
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
    Ref<GameObject> hovered_;
    bool mouseSeen_ = false;
    EventSystem* previous_ = nullptr;
    bool reportedOrder_ = false;
};

}  // namespace engine
