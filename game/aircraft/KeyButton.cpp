/*
 * Polls the input every frame and invokes the click event of the Button on the same object when
 * one of the listed virtual buttons or keys went down.
 */
#include "game/aircraft/KeyButton.h"

#include "game/core/GameType.h"

#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"

#include <algorithm>

namespace Skylark {

void KeyButton::Awake() {
    // Looked up once; while the reference is unset, Update returns before reading any input.
    button_ = GetComponent<engine::Button>();
}

void KeyButton::Update() {
    // The button's own flag decides; a canvas group above it does not.
    if (!button_ || !button_->interactable) return;
    // Several inputs going down in the same frame still give a single click.
    if (AnyWentDown()) button_->onClick.Invoke();
}

// The names are tried first, and the keys are read only if no name matched. With both lists empty
// the result is false, so nothing is pressed.
bool KeyButton::AnyWentDown() const {
    bool named = std::any_of(axis.begin(), axis.end(), [](const std::string& name) {
        return engine::VirtualInput::GetButtonDown(name);
    });
    return named || std::any_of(keys.begin(), keys.end(),
                                [](engine::KeyCode key) { return engine::Input::GetKeyDown(key); });
}

void KeyButton::Reflect(engine::TypeBuilder<KeyButton>& type) {
    type.Field("axis", &KeyButton::axis)
        .Field("keys", &KeyButton::keys)
        .PrivateField("button", &KeyButton::button_);
}

namespace {
const GameType<KeyButton> registration("KeyButton");
}  // namespace

}  // namespace Skylark
