/*
 * Turns a press and drag into values on virtual axes. OnEnable registers the axes, a press records
 * the centre and pointer id, Update writes the axes and moves the knob while the drag lasts, and
 * release returns the axes to zero. OnDisable unregisters them by name. The drag flag, id and
 * centre are the state shared by the pointer handlers and Update.
 */
#include "game/aircraft/AirplaneTouchControl.h"

#include "game/core/GameType.h"

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Skylark {

using engine::Vector3;

namespace {

// Shows an image and puts its pivot at a screen point.
void ShowAt(engine::Image& image, engine::Vector2 screenPoint) {
    image.SetEnabled(true);
    if (auto* layout = image.GetComponent<engine::RectTransform>())
        layout->SetScreenPosition(screenPoint);
}

engine::Vector2 ScreenPositionOf(const engine::Image& image) {
    auto* layout = image.GetComponent<engine::RectTransform>();
    // An image without a layout reports the screen origin.
    return layout ? layout->screenPosition() : engine::Vector2{0, 0};
}

}  // namespace

void AirplaneTouchControl::OnEnable() {
    CreateVirtualAxes();
}

void AirplaneTouchControl::OnPointerDown(engine::PointerEventData& data) {
    m_Dragging = true;
    m_Id = data.pointerId;
    if (baseImage) {
        ShowAt(*baseImage, data.position);
        // The base has to be moved first, since the knob takes its position from it. Without a
        // base image, neither picture is shown or moved on a press.
        if (handleImage) ShowAt(*handleImage, ScreenPositionOf(*baseImage));
    }
    m_Center = Vector3{data.position.x, data.position.y, 0};
}

void AirplaneTouchControl::OnPointerUp(engine::PointerEventData&) {
    m_Dragging = false;
    m_Id = -1;
    // Update stops writing once the drag flag is down, so without this the axes would hold their
    // last deflection after the finger lifts.
    UpdateVirtualAxes(Vector3{0, 0, 0});
    if (baseImage) {
        baseImage->SetEnabled(false);
        if (handleImage) handleImage->SetEnabled(false);
    }
}

void AirplaneTouchControl::Update() {
    if (!m_Dragging) return;
    // The finger is looked up by its pointer id as a place in this frame's touch list; when
    // there is no touch at that place the frame has no position, and the axes keep their values.
    if (m_Id < 0 || m_Id >= engine::Input::touchCount()) return;
    engine::Vector2 at = engine::Input::GetTouch(m_Id).position;
    Vector3 touchPosition{at.x, at.y, 0};
    Vector3 drag = touchPosition - m_Center;
    float length = glm::length(drag);
    // The extra 0.01 keeps the divisor above zero when the handle distance is 0. With a distance
    // of 100, a 50 pixel drag gives just under 0.5, and anything past 100.01 is capped at 1.
    float amount = std::min(length / (maxHandleDistance + 0.01f), 1.0f);
    Vector3 direction = length > 0 ? drag / length : Vector3{0, 0, 0};
    // Sensitivity multiplies after the cap, so a setting of 2 lets an axis reach 2.
    UpdateVirtualAxes(Vector3{direction.x * amount * Xsensitivity,
                              -(direction.y * amount) * Ysensitivity, direction.z * amount});
    MoveKnob(touchPosition);
}

void AirplaneTouchControl::OnDisable() {
    // Each name is checked first, because an axis may not have been registered, for example when
    // only one direction is in use.
    if (engine::VirtualInput::AxisExists(horizontalAxisName))
        engine::VirtualInput::UnregisterAxis(horizontalAxisName);
    if (engine::VirtualInput::AxisExists(verticalAxisName))
        engine::VirtualInput::UnregisterAxis(verticalAxisName);
}

void AirplaneTouchControl::UpdateVirtualAxes(const Vector3& value) {
    if (m_UseX && m_HorizontalVirtualAxis) m_HorizontalVirtualAxis->Update(value.x);
    if (m_UseY && m_VerticalVirtualAxis) m_VerticalVirtualAxis->Update(value.y);
}

void AirplaneTouchControl::CreateVirtualAxes() {
    // The choice is read only here, so changing axesToUse takes effect at the next enabling.
    m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
    m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
    if (m_UseX) m_HorizontalVirtualAxis = engine::VirtualInput::RegisterAxis(horizontalAxisName);
    if (m_UseY) m_VerticalVirtualAxis = engine::VirtualInput::RegisterAxis(verticalAxisName);
}

void AirplaneTouchControl::MoveKnob(const Vector3& touchPosition) {
    Vector3 offset = touchPosition - m_Center;
    // Limits the knob's travel but keeps its direction: an offset of (300, 400) with a limit of
    // 100 becomes (60, 80).
    if (glm::length(offset) > maxHandleDistance)
        offset = glm::normalize(offset) * maxHandleDistance;
    if (!handleImage) return;
    if (auto* layout = handleImage->GetComponent<engine::RectTransform>())
        layout->SetLocalPosition({offset.x, offset.y});
}

void AirplaneTouchControl::Reflect(engine::TypeBuilder<AirplaneTouchControl>& type) {
    type.EnumField("axesToUse", &AirplaneTouchControl::axesToUse,
                   {{"Both", "OnlyHorizontal", "OnlyVertical"}})
        .Field("horizontalAxisName", &AirplaneTouchControl::horizontalAxisName)
        .Field("verticalAxisName", &AirplaneTouchControl::verticalAxisName)
        .Field("Xsensitivity", &AirplaneTouchControl::Xsensitivity)
        .Field("Ysensitivity", &AirplaneTouchControl::Ysensitivity)
        .Field("baseImage", &AirplaneTouchControl::baseImage)
        .Field("handleImage", &AirplaneTouchControl::handleImage)
        .Field("maxHandleDistance", &AirplaneTouchControl::maxHandleDistance)
        .PrivateField("m_UseX", &AirplaneTouchControl::m_UseX)
        .PrivateField("m_UseY", &AirplaneTouchControl::m_UseY)
        .PrivateField("m_Dragging", &AirplaneTouchControl::m_Dragging)
        .PrivateField("m_Id", &AirplaneTouchControl::m_Id)
        .PrivateField("m_Center", &AirplaneTouchControl::m_Center);
}

namespace {
const GameType<AirplaneTouchControl> registration("AirplaneTouchControl");
}  // namespace

}  // namespace Skylark
