#include "game/level/StartLevelController.h"

#include "game/core/GameType.h"
#include "game/core/UIEventsPublisher.h"
#include "game/level/PauseController.h"
#include "game/presentation/MenuFadeInController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Skylark {

namespace {
// Long enough for the start menu's fade-out to finish before it is removed.
constexpr double kMenuFadeOutSeconds = 3.0;
}  // namespace

void StartLevelController::Start() {
    if (!playOnStart) {
        UIEventsPublisher::OnPlayEvent.Subscribe({this, &StartLevelController::StartLevel});
        return;
    }
    // Playing on start: run the level at once, and let every other Play listener (menu fade,
    // music, calibration) react as if Play had been pressed. The starter is not subscribed, so
    // its routine runs once.
    StartLevel();
    if (auto* publisher = engine::FindObjectOfType<UIEventsPublisher>()) publisher->PublishPlay();
}

void StartLevelController::StartLevel() {
    if (IsDestroyRequested()) return;
    StartRoutine(LevelRoutine());
}

void StartLevelController::OnDeactivate() {
    UIEventsPublisher::OnPlayEvent.Unsubscribe({this, &StartLevelController::StartLevel});
}

engine::Routine StartLevelController::LevelRoutine() {
    levelStarted_ = true;
    // A level may keep its pause controller off over the start menu.
    if (auto* pause = engine::FindObjectOfType<PauseController>()) pause->SetEnabled(true);
    if (!playOnStart) co_await engine::WaitForSeconds(kMenuFadeOutSeconds);
    if (auto* menuFadeIn = engine::FindObjectOfType<MenuFadeInController>())
        if (menuFadeIn->mainMenu) menuFadeIn->mainMenu->SetActive(false);
}

void StartLevelController::Reflect(engine::TypeBuilder<StartLevelController>& type) {
    type.Field("playOnStart", &StartLevelController::playOnStart)
        .PrivateField("levelStarted", &StartLevelController::levelStarted_)
        .Method("StartLevel", &StartLevelController::StartLevel);
}

namespace {
const GameType<StartLevelController> registration("StartLevelController");
}  // namespace

}  // namespace Skylark
