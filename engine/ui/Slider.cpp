/*
 * Turns pointer positions and arrow steps into a value within a range, and shows it by moving the
 * anchors of the fill and the handle. Input ends in Set, which clamps, redraws and then notifies.
 * The range fields can be changed directly, so the value is clamped again on reading and the
 * visuals are refreshed every frame.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiTypes.h"

#include <cmath>

namespace engine {

void Slider::Reflect(TypeBuilder<Slider>& type) {
    type.EnumField("direction", &Slider::direction,
                   {{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}})
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
}

void Slider::Awake() {
    // Assigned directly rather than through Set, so bringing the initial value into range raises
    // no event.
    value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();  // the range may have been changed directly
}

bool Slider::OnMove(MoveDirection direction) {
    bool horizontal = direction == MoveDirection::Left || direction == MoveDirection::Right;
    // Returning false lets the focus move on, both for arrows across the slider and when it is not
    // interactable.
    if (horizontal != (Axis() == 0) || !IsInteractable()) return false;
    bool towardEnd = direction == MoveDirection::Right || direction == MoveDirection::Up;
    if (Reversed()) towardEnd = !towardEnd;
    float step = std::fabs(maxValue - minValue) / 10;
    // A whole-number range of 0 to 3 gives a step of 0.3, which rounds to 0; the minimum of 1
    // keeps the arrows working.
    if (wholeNumbers) step = std::fmax(std::round(step), 1.0f);
    // The range may run downwards: with minValue 10 and maxValue 0, moving toward the end has to
    // lower the value, so the sign is -1.
    float sign = (maxValue >= minValue) == towardEnd ? 1.0f : -1.0f;
    SetValue(value() + sign * step);
    return true;
}

float Slider::value() const {
    return Clamped(value_);
}
void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    // An empty range has no proportion to compute, so it counts as the start.
    if (maxValue == minValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(Mathf::Lerp(minValue, maxValue, normalized));
}

void Slider::Set(float value, bool notify) {
    float clamped = Clamped(value);
    // Keeps a drag that stays on the same value from raising the event again.
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    // Comes last, so that listeners already find the new value and anchors in place.
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::Clamped(float value) const {
    float low = std::fmin(minValue, maxValue);
    float high = std::fmax(minValue, maxValue);
    float clamped = Mathf::Clamp(value, low, high);
    return wholeNumbers ? std::round(clamped) : clamped;
}

bool Slider::Reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

int Slider::Axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

// At n = 0.3 a LeftToRight fill spans 0 to 0.3 of its parent and a RightToLeft one 0.7 to 1. The
// handle gets equal anchors along the axis, so it keeps its length there, and stretches across it.
void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = Axis();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 min{0, 0};
        Vector2 max{1, 1};
        if (Reversed())
            min[axis] = 1 - n;
        else
            max[axis] = n;
        fill->anchorMin = min;
        fill->anchorMax = max;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 min{0, 0};
        Vector2 max{1, 1};
        min[axis] = max[axis] = Reversed() ? 1 - n : n;
        handle->anchorMin = min;
        handle->anchorMax = max;
    }
}

void Slider::SetFromPointer(Vector2 position) {
    // The fill's (or handle's) parent is the track the value runs along.
    const RectTransform* moving = fillRect ? fillRect.get() : handleRect.get();
    GameObject* track =
        moving && moving->gameObject().parent() ? moving->gameObject().parent() : &gameObject();
    Rect area = RectTransform::ScreenRectOf(*track);
    int axis = Axis();
    float length = area.size()[axis];
    // A track without length would make the division below meaningless, so the value is left
    // alone.
    if (length <= 0) return;
    // On a track starting at pixel 100 and 200 long, a pointer at 150 gives 0.25, or 0.75 when
    // reversed.
    float n = Mathf::Clamp01((position[axis] - area.min()[axis]) / length);
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

namespace {
const ComponentType<Slider, Selectable> registration(UiTypes(), "Slider");
}  // namespace

}  // namespace engine
