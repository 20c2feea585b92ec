#pragma once
// An on-screen button of the named virtual input (what the aircraft reads): the named virtual
// button is held while a finger is down on the widget.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"

#include <string>

namespace engine {

class VirtualInputButton : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string buttonName = "Brakes";

    static void Reflect(TypeBuilder<VirtualInputButton>& type);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    // A button switched off while held lets go.
    void OnDisable() override;

    bool isHeld() const { return fingers_ > 0; }

private:
    int fingers_ = 0;
};

}  // namespace engine
