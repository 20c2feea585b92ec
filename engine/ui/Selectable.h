#pragma once
// The base of the controls the player presses (Button, Toggle, Slider): the interactable flag,
// the colour tint that shows the control's state on its target graphic, and the press state.
// A control is interactable when its own flag is set and no canvas group above it says
// otherwise; one that is not still catches pointers, but does nothing with them.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    // Tinted with the state's colour; the graphic on the same object when not set.
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    // While the mouse is over it (the desktop).
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void Reflect(TypeBuilder<Selectable>& type);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    // Each frame, before drawing: the tint follows the state.
    void LateUpdate() override;
    void OnDisable() override;

    bool IsInteractable() const;
    State state() const;
    bool IsHovered() const;
    Graphic* graphic() const;

  protected:
    void ApplyTint();

  private:
    bool pressed_ = false;
};

}  // namespace engine
