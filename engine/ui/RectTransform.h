#pragma once
// Where a user-interface element sits inside its parent's rectangle. The anchors are points of
// the parent's rectangle (0..1 on each axis); with both anchors equal the element keeps its
// size and sits at a fixed offset from that point, with them apart its edges follow the
// parent's. The pivot (0..1 of the element) is the point that anchoredPosition places, and the
// point it scales and turns about.
//
//     size     = (anchorMax - anchorMin) * parent size + sizeDelta
//     pivot at = parent min + lerp(anchorMin, anchorMax, pivot) * parent size + anchoredPosition
//
// Units are the canvas's (pixels divided by the canvas's scale factor). The object's Transform
// still gives the element's place in the hierarchy, its local scale (x, y) and its rotation
// (drawn only); its position is not used. An element without a RectTransform fills its parent.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;

// The frame an element lays out its children in: its own rectangle in local units, and how
// local units map to screen pixels (pixel = offset + scale * local).
struct LayoutFrame {
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};

    Vector2 ToScreen(Vector2 local) const { return offset + scale * local; }
    Vector2 FromScreen(Vector2 pixels) const { return (pixels - offset) / scale; }
    Vector2 PivotPoint() const { return rect.min() + pivot * rect.size(); }
    Rect ScreenRect() const;
};

class RectTransform : public Behaviour {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    static void Reflect(TypeBuilder<RectTransform>& type);

    // The element's size in canvas units at the current screen size.
    Vector2 size() const;
    // Its rectangle in screen pixels.
    Rect ScreenRect() const;
    // Where its pivot is on the screen, in pixels; setting it changes anchoredPosition only.
    Vector2 screenPosition() const;
    void SetScreenPosition(Vector2 pixels);
    // Its pivot relative to the parent's pivot, in the parent's units.
    Vector2 localPosition() const;
    void SetLocalPosition(Vector2 position);
    // Fills the parent exactly.
    void Stretch();

    // The screen rectangle of any object: its RectTransform's, or its parent's when it has none.
    static Rect ScreenRectOf(const GameObject& object);
    static LayoutFrame FrameOf(const GameObject& object);
    // The frame an element's rectangle is computed in: its parent's, or the canvas's.
    static LayoutFrame ParentFrameOf(const GameObject& object);
};

}  // namespace engine
