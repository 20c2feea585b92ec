#pragma once
// Content that belongs to one kind of play: shown while the controls layout is the one it is
// marked for (touch-screen play for MobileInput, keyboard play for StandaloneInput), hidden
// otherwise. The choice is made each time the component is enabled, and again when the layout
// changes (the first touch on a machine that started with the keyboard layout).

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
    void Update() override;

    void CheckEnableContent();
    // Shows or hides the objects (unset entries skipped) and the children, then switches the
    // components.
    void EnableContent(bool enabled);

    static void Reflect(engine::TypeBuilder<MobileInputDependentContent>& type);

private:
    // The layout the content was last shown for.
    bool _phoneLayout = false;
};
