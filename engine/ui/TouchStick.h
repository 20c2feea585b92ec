#pragma once
// An on-screen stick of the touch-controls layer: while a finger presses and drags on it, it
// publishes the drag as two named axes (right and up positive, full deflection at
// `movementRange` pixels) and moves its knob; released, both read 0 again. Fixed sticks
// measure from their own centre, floating ones from where the finger came down.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace engine {

class TouchStick : public Behaviour,
                   public IPointerDownHandler,
                   public IDragHandler,
                   public IPointerUpHandler {
  public:
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    bool useHorizontal = true;
    bool useVertical = true;
    // Screen pixels of drag that give full deflection; the knob stops there.
    float movementRange = 100;
    bool floating = false;
    Ref<RectTransform> knob;

    static void Reflect(TypeBuilder<TouchStick>& type);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override;

    bool isDragging() const { return pointerId_ >= 0; }

  private:
    void Publish(Vector2 value);
    void Follow(Vector2 position);

    int pointerId_ = -1;
    Vector2 centre_{0, 0};
    Vector2 knobRest_{0, 0};
    Vector2 knobRestScreen_{0, 0};
};

}  // namespace engine
