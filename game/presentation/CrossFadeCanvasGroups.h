#pragma once
// Swaps one screen for another: the screen being left fades out and is switched off once it
// has gone, while the new one fades in. Bound to buttons, and used by the back button.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

class CrossFadeCanvasGroups : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> fromGroup;
    engine::Ref<engine::CanvasGroup> toGroup;
    // Alpha per second of real time.
    float speed = 1;

    virtual void Activate();

    static void Reflect(engine::TypeBuilder<CrossFadeCanvasGroups>& type);
};
