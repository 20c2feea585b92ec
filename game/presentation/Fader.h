#pragma once
// Fades a canvas group's alpha in real time, so that screens fade at the same pace while the
// game is paused or in slow motion. One fade runs on a group at a time: a new fade of a group
// takes over from the one running on it, which ends there without its completion action. A
// fade-out asked for during a fade-in therefore wins instead of stalling against it.
//
//     Fader::FadeAlpha(*this, panel, false, 1, [this] { panel->gameObject().SetActive(false); });

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

#include <functional>

class Fader {
public:
    using Action = std::function<void()>;

    // Starts the fade on `container` when the group's own object is active; otherwise the
    // request is ignored. `speed` is alpha per second of real time; fadeIn goes towards 1,
    // otherwise towards 0. `onComplete` runs when the alpha has got there.
    static void FadeAlpha(engine::Component& container, engine::Ref<engine::CanvasGroup> group,
                          bool fadeIn, float speed, Action onComplete = {});
    // The fade itself, for a caller that starts it on a component of its own.
    static engine::Routine FadeAlpha(engine::Ref<engine::CanvasGroup> group, bool fadeIn,
                                     float speed, Action onComplete = {});
};
