#pragma once
// What a component implements to hear pointers (touches; the left mouse button on the desktop)
// through the EventSystem. A press goes to the first enabled handler on the topmost graphic
// under the pointer or above it in the hierarchy; the release, drags and the click go to the
// handlers found at the press.
//
//     class Stick : public engine::Behaviour, public engine::IPointerDownHandler { ... };

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    // The touch's finger id (0 for the mouse on the desktop).
    int pointerId = 0;
    // Screen pixels, origin bottom left.
    Vector2 position{0, 0};
    // Movement since the last event of this pointer.
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    bool dragging = false;
    // A press handler may clear it so that drags start with the first movement instead of
    // after the EventSystem's drag threshold (what a stick wants).
    bool useDragThreshold = true;
    // The object the press landed on (the topmost graphic's).
    GameObject* pointerEnter = nullptr;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    // The pointer pressed on this handler was released, wherever it is now.
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    // Pressed and released on this handler.
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace engine
