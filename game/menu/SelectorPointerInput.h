#pragma once
// The menu's pointer on the carousel: each frame it hands the pointer (a finger, or the mouse)
// to the selector on the same object, which turns the carousel by drags and selects by taps.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class SelectorPointerInput : public engine::Behaviour {
public:
    void Update() override;

    static void Reflect(engine::TypeBuilder<SelectorPointerInput>& type);
};
