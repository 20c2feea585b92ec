/*
 * Finds where an element lies on the screen by going up to the nearest canvas, or to the bare
 * screen when there is none, and laying out each parent before its child. Each step gives a
 * LayoutFrame: a rectangle before scaling, with the scale and offset that take it to pixels.
 * Nothing is stored between calls, so a changed anchor or scale shows in the next query. The two
 * position setters change anchoredPosition alone, by the distance still to go.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"

#include <algorithm>

namespace engine {

namespace {

LayoutFrame ScreenFrame() {
    LayoutFrame frame;
    frame.rect = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return frame;
}

// The element's own frame inside its parent's.
LayoutFrame ChildFrame(const LayoutFrame& parent, const RectTransform& element) {
    Vector2 parentSize = parent.rect.size();
    // Anchors that lie apart stretch the element with its parent; where they coincide, sizeDelta
    // is the size. In a parent 800 wide, anchors at 0.25 and 0.75 with a sizeDelta of -20 give 0.5
    // * 800 - 20 = 380.
    Vector2 size = (element.anchorMax - element.anchorMin) * parentSize + element.sizeDelta;
    // The pivot also picks the point between the anchors. In that example a pivot of 0.5 gives 0.5
    // * 800 = 400 from the parent's left edge and, with no anchoredPosition, a left side at 400 -
    // 0.5 * 380 = 210.
    Vector2 anchorPoint =
        parent.rect.min() +
        glm::mix(element.anchorMin, element.anchorMax, element.pivot) * parentSize;
    Vector2 pivotPoint = anchorPoint + element.anchoredPosition;
    Vector2 min = pivotPoint - element.pivot * size;

    Vector3 localScale = element.transform().localScale();
    Vector2 ownScale{localScale.x, localScale.y};
    LayoutFrame frame;
    frame.rect = {min.x, min.y, size.x, size.y};
    frame.pivot = element.pivot;
    // Scaling about the pivot: local q maps to parent-local pivot + ownScale * (q - pivot).
    frame.scale = parent.scale * ownScale;
    // The offset keeps the pivot in place. For a pivot at 400, an own scale of 2 and a parent at
    // scale 1 and offset 0, it is 400 * (1 - 2) = -400, and 400 maps to 2 * 400 - 400 = 400.
    frame.offset = parent.offset + parent.scale * (pivotPoint * (Vector2{1, 1} - ownScale));
    return frame;
}

}  // namespace

Rect LayoutFrame::ScreenRect() const {
    Vector2 a = ToScreen(rect.min());
    Vector2 b = ToScreen(rect.max());
    // A negative scale swaps the corners; sorting them keeps the width and height from going
    // negative.
    Vector2 lo = glm::min(a, b);
    Vector2 hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

LayoutFrame RectTransform::ParentFrameOf(const GameObject& object) {
    GameObject* parent = object.parent();
    return parent ? FrameOf(*parent) : ScreenFrame();
}

LayoutFrame RectTransform::FrameOf(const GameObject& object) {
    // A canvas lays out its children over the whole screen, whatever is above it.
    if (const Canvas* canvas = object.GetComponent<Canvas>()) return canvas->Frame();
    LayoutFrame parent = ParentFrameOf(object);
    const RectTransform* element = object.GetComponent<RectTransform>();
    // An object without a RectTransform passes its parent's frame on, so it can group elements
    // without changing their layout.
    return element ? ChildFrame(parent, *element) : parent;
}

Rect RectTransform::ScreenRectOf(const GameObject& object) {
    return FrameOf(object).ScreenRect();
}

Vector2 RectTransform::size() const {
    return FrameOf(gameObject()).rect.size();
}
Rect RectTransform::ScreenRect() const {
    return ScreenRectOf(gameObject());
}

Vector2 RectTransform::screenPosition() const {
    LayoutFrame parent = ParentFrameOf(gameObject());
    return parent.ToScreen(ChildFrame(parent, *this).PivotPoint());
}

void RectTransform::SetScreenPosition(Vector2 pixels) {
    LayoutFrame parent = ParentFrameOf(gameObject());
    Vector2 wanted = parent.FromScreen(pixels);
    // Both points are in the parent's units and the pivot moves one for one with anchoredPosition,
    // so the difference can be added whatever the anchors are.
    anchoredPosition += wanted - ChildFrame(parent, *this).PivotPoint();
}

// Measured from the parent's pivot to this one, not from the anchors.
Vector2 RectTransform::localPosition() const {
    LayoutFrame parent = ParentFrameOf(gameObject());
    return ChildFrame(parent, *this).PivotPoint() - parent.PivotPoint();
}

void RectTransform::SetLocalPosition(Vector2 position) {
    // With anchoredPosition at 10 and localPosition at 30, asking for 50 adds 20 and leaves
    // anchoredPosition at 30.
    anchoredPosition += position - localPosition();
}

// Makes the rectangle equal to the parent's. The pivot is kept, and a local scale still applies
// about it.
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

namespace {
const ComponentType<RectTransform> registration(UiTypes(), "RectTransform");
}  // namespace

}  // namespace engine
