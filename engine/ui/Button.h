#pragma once
// A push button: pressing and releasing a pointer on it raises onClick, while it is
// interactable.

#include "engine/core/EventBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    EventBinding<> onClick;

    static void Reflect(TypeBuilder<Button>& type);

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit() override { Press(); }
    // Clicks it as a pointer would: nothing happens unless it is active and interactable.
    void Press();
};

}  // namespace engine
