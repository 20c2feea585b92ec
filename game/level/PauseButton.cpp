/*
 * Forwards a click to the scene's PauseController, whose own checks may still refuse the pause;
 * with active off or no controller found, the click does nothing.
 */
#include "game/level/PauseButton.h"

#include "game/core/GameType.h"
#include "game/level/PauseController.h"

#include "engine/core/World.h"

namespace Skylark {

void PauseButton::OnClick() {
    if (!active) return;
    if (auto* controller = engine::FindObjectOfType<PauseController>()) controller->Pause();
}

void PauseButton::Reflect(engine::TypeBuilder<PauseButton>& type) {
    type.Field("active", &PauseButton::active).Method("OnClick", &PauseButton::OnClick);
}

namespace {
const GameType<PauseButton> registration("PauseButton");
}  // namespace

}  // namespace Skylark
