#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle whose anchors follow the
// value (and a handle, when it has one) and set by pressing and dragging along it while it is
// interactable. Every change raises onValueChanged with the new value.

#include "engine/core/EventBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
  public:
    enum class Direction : int {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3
    };

    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // Stretched from the start of its parent to the value.
    Ref<RectTransform> fillRect;
    // Placed at the value along its parent.
    Ref<RectTransform> handleRect;
    EventBinding<float> onValueChanged;

    static void Reflect(TypeBuilder<Slider>& type);

    void Awake() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void LateUpdate() override;
    // The arrows along its direction step the value by a tenth of the range (by one with
    // wholeNumbers, when that is more), the other two move the focus on.
    bool OnMove(MoveDirection direction) override;

    float value() const;
    // Clamped to minValue..maxValue (and rounded with wholeNumbers); raises onValueChanged when
    // the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

  private:
    void Set(float value, bool notify);
    float Clamped(float value) const;
    void UpdateVisuals();
    void SetFromPointer(Vector2 position);
    bool Reversed() const;
    int Axis() const;

    float value_ = 0;
};

}  // namespace engine
