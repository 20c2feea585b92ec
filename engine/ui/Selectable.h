#pragma once
// The base of the controls the player presses (Button, Toggle, Slider): the interactable flag,
// the colour tint that shows the control's state on its target graphic, the press state, and
// how the keyboard and a controller reach it (EventSystem.h: the focus moves between controls
// with the arrows, the d-pad or Tab, and Enter or A presses the focused one).
// A control is interactable when its own flag is set and no canvas group above it says
// otherwise; one that is not still catches pointers, but does nothing with them.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace engine {

enum class MoveDirection { Left, Right, Up, Down };

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    // How the arrows and the d-pad leave this control for another: to the nearest control that
    // way (Automatic; Horizontal and Vertical only along that axis, leaving the other to the
    // screen, as a carousel stepped with left and right does), to the controls named
    // (Explicit; an unset one goes nowhere), or never: None also keeps the focus off it (a
    // flight screen's pause button, reached by its own key).
    enum class Navigation { Automatic, Horizontal, Vertical, Explicit, None };

    bool interactable = true;
    // Tinted with the state's colour; the graphic on the same object when not set.
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    // While the mouse is over it (the desktop), or while it has the keyboard's focus.
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Navigation navigation = Navigation::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
    // Tab goes through a screen's controls by this number, lowest first, and among equal
    // numbers in reading order (top to bottom, then left to right).
    int navigationOrder = 0;
    // False: while this control has (or would take) the focus, the keyboard's arrow keys are
    // left to the game, and only the d-pad, the stick and Tab move the focus (the menu's
    // carousel steps with all four arrows while a controller's d-pad goes through the buttons).
    bool keyboardArrows = true;

    static void Reflect(TypeBuilder<Selectable>& type);
    ~Selectable() override;

    void OnEnable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    // Each frame, before drawing: the tint follows the state.
    void LateUpdate() override;
    void OnDisable() override;

    // Enter or A on the focused control: a button clicks, a toggle flips.
    virtual void OnSubmit() {}
    // An arrow on the focused control; true when the control used it itself (a slider moves
    // its value along its own axis), so that the focus stays.
    virtual bool OnMove(MoveDirection direction) {
        (void)direction;
        return false;
    }

    bool IsInteractable() const;
    State state() const;
    bool IsHovered() const;
    // It holds the keyboard's focus and the focus is shown.
    bool IsFocused() const;
    Graphic* graphic() const;

    // Enabled controls of the current world, in the order they were enabled.
    static std::vector<Selectable*> AllEnabled();

  protected:
    void ApplyTint();

  private:
    bool pressed_ = false;
};

}  // namespace engine
