/*
 * Turns one finger's drag into two axis values and a knob position. A press records the finger's
 * id, the centre and the knob's rest place; Follow then measures each position against that
 * centre. pointerId_ ties the handlers together: at -1 the stick is idle, otherwise events from
 * other fingers are ignored.
 */
#include "engine/ui/TouchStick.h"

#include "engine/input/TouchControls.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void TouchStick::Reflect(TypeBuilder<TouchStick>& type) {
    type.Field("horizontalAxisName", &TouchStick::horizontalAxisName)
        .Field("verticalAxisName", &TouchStick::verticalAxisName)
        .Field("useHorizontal", &TouchStick::useHorizontal)
        .Field("useVertical", &TouchStick::useVertical)
        .Field("movementRange", &TouchStick::movementRange)
        .Field("floating", &TouchStick::floating)
        .Field("knob", &TouchStick::knob);
}

void TouchStick::OnEnable() {
    Publish({0, 0});
}

void TouchStick::OnPointerDown(PointerEventData& data) {
    if (isDragging()) return;  // a second finger does not take the stick over
    pointerId_ = data.pointerId;
    data.useDragThreshold = false;
    RectTransform* own = GetComponent<RectTransform>();
    centre_ = floating || !own ? data.position : own->ScreenRect().center();
    if (RectTransform* k = knob.get()) {
        // Saved before Follow moves the knob, because release and disable put it back from here.
        knobRest_ = k->anchoredPosition;
        knobRestScreen_ = floating ? data.position : k->screenPosition();
    }
    Follow(data.position);
}

void TouchStick::OnDrag(PointerEventData& data) {
    if (data.pointerId == pointerId_) Follow(data.position);
}

void TouchStick::OnPointerUp(PointerEventData& data) {
    if (data.pointerId != pointerId_) return;
    pointerId_ = -1;
    Publish({0, 0});
    if (RectTransform* k = knob.get()) k->anchoredPosition = knobRest_;
}

void TouchStick::OnDisable() {
    // Tested before pointerId_ is cleared: knobRest_ holds the knob's place only from a press on.
    if (RectTransform* k = knob.get(); k && isDragging()) k->anchoredPosition = knobRest_;
    pointerId_ = -1;
    if (useHorizontal) TouchControls::RemoveAxis(horizontalAxisName);
    if (useVertical) TouchControls::RemoveAxis(verticalAxisName);
}

void TouchStick::Follow(Vector2 position) {
    Vector2 offset = position - centre_;
    // A zero or negative range counts as one pixel, which keeps the divisions below valid.
    float range = movementRange > 0 ? movementRange : 1;
    float length = glm::length(offset);
    // Limits the drag to a circle: with range 100, an offset of (300, 400) has length 500, shrinks
    // to (60, 80) and publishes (0.6, 0.8).
    if (length > range) offset *= range / length;
    Publish(offset / range);
    if (RectTransform* k = knob.get()) k->SetScreenPosition(knobRestScreen_ + offset);
}

void TouchStick::Publish(Vector2 value) {
    if (useHorizontal) TouchControls::SetAxis(horizontalAxisName, value.x);
    if (useVertical) TouchControls::SetAxis(verticalAxisName, value.y);
}

namespace {
const ComponentType<TouchStick> registration(UiTypes(), "TouchStick");
}  // namespace

}  // namespace engine
