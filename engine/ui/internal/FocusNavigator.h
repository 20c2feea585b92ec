#pragma once
// The keyboard's and the controllers' way through the interface, for the EventSystem: the
// focused control, moving it with the arrows, the d-pad, the left stick and Tab, pressing it
// with Enter or A, and the screens' back actions. Internal to engine/ui; EventSystem.h is its
// public face.
//
// A control can take the focus when the player could press it there and then: it is active,
// interactable and not faded out, its navigation is not None, and the middle of its rectangle
// is on the screen and not under another screen (a pointer there would land on it). The focus
// is shown only once a key has been used for it; a pointer press hides it again, and the
// mouse and touches go on as without it.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Selectable.h"

#include <array>
#include <vector>

namespace engine {

class BackAction;
class EventSystem;
class GameObject;
class Graphic;
class InputSystem;

class FocusNavigator {
public:
    // A held arrow steps again after this long, then at this interval (real seconds).
    static constexpr float kRepeatDelay = 0.45f;
    static constexpr float kRepeatInterval = 0.12f;
    // The left stick moves the focus past this much of its travel.
    static constexpr float kStickThreshold = 0.5f;

    // Reads this frame's keys and acts on them; a press it used reads as not gone down for the
    // rest of the frame.
    void Poll(InputSystem& input, float realSeconds);
    // A pointer went down: the focus is hidden.
    void PointerPressed();

    Selectable* selected() const { return selected_.get(); }
    bool visible() const { return visible_; }
    void Select(Selectable* selectable);
    // Each true when the interface used the key.
    bool Move(MoveDirection direction);
    bool Tab(bool backwards);
    bool Submit();
    bool Back(KeyCode key);

private:
    struct Candidates;

    Candidates Gather() const;
    bool Reachable(const Selectable& selectable, const std::vector<Graphic*>& graphics) const;
    // Shows the focus where it is, or on the first control when it is nowhere; false when no
    // control can take it. With `direction`, only a control that uses that way is shown.
    bool Reveal(const Candidates& candidates, const MoveDirection* direction);
    // Whether the keyboard's arrows are the game's now: the control the focus is on, or would
    // be shown on, leaves them to it.
    bool ArrowsLeftToGame() const;
    Selectable* Neighbour(const Selectable& from, MoveDirection direction,
                          const Candidates& candidates) const;
    BackAction* FrontBackAction(KeyCode key, const std::vector<Graphic*>& graphics) const;
    void KeepFocusReachable();
    void ShowFrame();

    Ref<Selectable> selected_;
    bool visible_ = false;
    Ref<GameObject> frame_;
    std::array<float, 4> heldFor_{};  // per MoveDirection; negative: not held
};

}  // namespace engine
