#pragma once
// What a screen does when the player goes back from it with the keyboard or a controller
// (Escape or B by default): presses its back button, runs its own calls, or both. Put one on
// the screen's root; of the screens shown, only the one in front answers, and the key is then
// used up for the frame, so the game behind it does not also take it (Escape on a panel over a
// paused level goes back, not on to resume the level).
//
//     {"type": "BackAction", "buttons": ["14/Panel/Card/Resume"]}
//     {"type": "BackAction", "keys": ["pad_b"], "onBack": [{"target": 3, ...}]}
//
// The screen is in front when it is active and interactable, not faded out, and the middle of
// its rectangle (the whole screen for an object without one) is its own, not another screen's.

#include "engine/core/Component.h"
#include "engine/core/EventBinding.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/KeyCode.h"

#include <vector>

namespace engine {

class Button;

class BackAction : public Behaviour {
public:
    std::vector<KeyCode> keys{KeyCode::Escape, KeyCode::PadB};
    // The first of these that can be pressed now (active and interactable) is pressed, as a
    // click would (its own sound and calls): a screen whose way out is one of two buttons, as
    // a panel reached from two places, names both.
    std::vector<Ref<Button>> buttons;
    // Run after the button.
    EventBinding<> onBack;

    static void Reflect(TypeBuilder<BackAction>& type);
    ~BackAction() override;

    void OnEnable() override;
    void OnDisable() override;

    bool ListensTo(KeyCode key) const;
    // The button, then the calls.
    void GoBack();

    // Enabled back actions of the current world, in the order they were enabled.
    static std::vector<BackAction*> AllEnabled();
};

}  // namespace engine
