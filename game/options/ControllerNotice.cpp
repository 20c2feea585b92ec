/*
 * Each frame Update goes through the engine's controller changes, writes each into the label,
 * pauses the level on a loss and then runs the label's timer, shownFor_, which is -1 while no
 * notice is up.
 */
#include "game/options/ControllerNotice.h"

#include "game/core/GameType.h"
#include "game/level/PauseController.h"
#include "game/options/Localization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace Skylark {

void ControllerNotice::Update() {
    engine::Text* text = label.get();
    for (const engine::ControllerChange& change : engine::Input::controllerChanges()) {
        if (text) {
            text->text = Localization::Translate(change.connected ? "Controller connected"
                                                                  : "Controller disconnected") +
                         ": " + change.name;
            text->gameObject().SetActive(true);
            // Restarts the count, so a change that comes while a notice is up gets the full time.
            // Of two changes in one frame, the later one's text stays.
            shownFor_ = 0;
        }
        // Only once the level is under way: its pause controller is switched on at the start.
        if (!change.connected)
            if (auto* pause = engine::FindObjectOfType<PauseController>();
                pause && pause->isActiveAndEnabled())
                pause->Pause();
    }
    if (shownFor_ < 0) return;
    // Unscaled time, so the notice also runs out while the game's time scale is changed.
    shownFor_ += engine::Time::unscaledDeltaTime();
    if (shownFor_ >= seconds && text) {
        text->gameObject().SetActive(false);
        shownFor_ = -1;
    }
}

void ControllerNotice::Reflect(engine::TypeBuilder<ControllerNotice>& type) {
    type.Field("label", &ControllerNotice::label).Field("seconds", &ControllerNotice::seconds);
}

namespace {
const GameType<ControllerNotice> registration("ControllerNotice");
}  // namespace

}  // namespace Skylark
