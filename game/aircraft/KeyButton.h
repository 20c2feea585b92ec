#pragma once
// Lets keyboard keys and named virtual buttons press the on-screen button on the same object,
// so the same button works with a finger, a key or a controller.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace Skylark {

class KeyButton : public engine::Behaviour {
public:
    // Virtual buttons that press this button, then keys; the first that went down counts.
    std::vector<std::string> axis;
    std::vector<engine::KeyCode> keys;

    engine::Button* button() const { return button_.get(); }

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<KeyButton>& type);

private:
    bool AnyWentDown() const;

    engine::Ref<engine::Button> button_;
};

}  // namespace Skylark
