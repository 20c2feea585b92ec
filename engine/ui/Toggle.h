#pragma once
// An on/off switch: a click flips it while it is interactable, its graphic (the check mark) is
// shown only while it is on, and every change raises onValueChanged with the new state. In a
// toggle group, switching one on switches the others off.

#include "engine/core/EventBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    // Shown while on.
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    EventBinding<bool> onValueChanged;

    static void Reflect(TypeBuilder<Toggle>& type);

    void Start() override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit() override;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

  private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
};

}  // namespace engine
