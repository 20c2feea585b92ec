#pragma once
// An on-screen button of the touch-controls layer: publishes a named button, held while a
// finger is down on it.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"

#include <string>

namespace engine {

class TouchButton : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    std::string buttonName = "Button up";

    static void Reflect(TypeBuilder<TouchButton>& type);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override;

    bool isHeld() const { return fingers_ > 0; }

  private:
    int fingers_ = 0;
};

}  // namespace engine
