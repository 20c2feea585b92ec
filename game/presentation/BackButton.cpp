/*
 * Leads back from a screen by a cross-fade, whose target depends on whether the level has started.
 */
#include "game/presentation/BackButton.h"

#include "game/core/GameType.h"
#include "game/level/StartLevelController.h"

#include "engine/core/World.h"

void BackButton::Start() {
    crossFade = GetComponent<CrossFadeCanvasGroups>();
    startLevelController = engine::FindObjectOfType<Skylark::StartLevelController>();
    // This target stands when the scene has no start-level controller, since Activate then leaves
    // it alone.
    if (crossFade) crossFade->toGroup = mainMenu;
}

void BackButton::Activate() {
    if (!crossFade) return;
    // Chosen at each press, because the level may have started since Start ran.
    if (startLevelController)
        crossFade->toGroup = startLevelController->levelStarted() ? pauseMenu : mainMenu;
    crossFade->Activate();
}

void BackButton::Reflect(engine::TypeBuilder<BackButton>& type) {
    type.Field("mainMenu", &BackButton::mainMenu)
        .Field("pauseMenu", &BackButton::pauseMenu)
        .PrivateField("crossFade", &BackButton::crossFade)
        .PrivateField("startLevelController", &BackButton::startLevelController)
        .Method("Activate", &BackButton::Activate);
}

namespace {
const Skylark::GameType<BackButton> registration("BackButton");
}  // namespace
