#pragma once
// An on-screen touch stick: while a finger that pressed on it drags, the drag's direction and
// length (full at maxHandleDistance pixels) are written to one or two named virtual axes.
// Dragging up gives a negative vertical value. The base image appears under the finger and the
// knob follows it, never further than maxHandleDistance from the press point.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Skylark {

class AirplaneTouchControl : public engine::Behaviour,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler {
public:
    enum class AxisOption : int32_t { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    float Xsensitivity = 1;
    float Ysensitivity = 1;
    // Optional: without a base the stick stays where the scene put it.
    engine::Ref<engine::Image> baseImage;
    engine::Ref<engine::Image> handleImage;
    float maxHandleDistance = 100;

    void OnEnable() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void Update() override;
    void OnDisable() override;

    // Writes value.x to the horizontal axis and value.y to the vertical one, each when used.
    void UpdateVirtualAxes(const engine::Vector3& value);

    static void Reflect(engine::TypeBuilder<AirplaneTouchControl>& type);

private:
    void CreateVirtualAxes();
    void MoveKnob(const engine::Vector3& touchPosition);

    bool m_UseX = false;
    bool m_UseY = false;
    std::shared_ptr<engine::VirtualAxis> m_HorizontalVirtualAxis;
    std::shared_ptr<engine::VirtualAxis> m_VerticalVirtualAxis;
    bool m_Dragging = false;
    int32_t m_Id = -1;
    engine::Vector3 m_Center{0, 0, 0};
};

}  // namespace Skylark
