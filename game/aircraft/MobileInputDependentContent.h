#pragma once
// Content that belongs to one kind of play: shown in touch-screen play when marked for it,
// hidden when marked for keyboard play. The game is a touch-screen build, so the choice is made
// each time the component is enabled.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <vector>

class MobileInputDependentContent : public engine::Behaviour {
public:
    enum class InputMode : int32_t { StandaloneInput = 0, MobileInput = 1 };

    // Set in the scene, though their names mark them as the component's own.
    InputMode _inputMode = InputMode::StandaloneInput;
    std::vector<engine::Ref<engine::GameObject>> _content;
    std::vector<engine::Ref<engine::Component>> _components;
    // Also every direct child of this object.
    bool _childrenOfThisObject = false;

    void OnEnable() override;

    void CheckEnableContent();
    // Shows or hides the objects (unset entries skipped) and the children, then switches the
    // components.
    void EnableContent(bool enabled);

    static void Reflect(engine::TypeBuilder<MobileInputDependentContent>& type);
};
