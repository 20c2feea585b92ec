/*
 * Leaves a finished level by reloading the active scene by name or by loading the scene one build
 * index further. Past the last index it stays put, pausing through the scene's PauseController and
 * logging an error.
 */
#include "game/level/LevelCompleteController.h"

#include "game/core/GameType.h"
#include "game/level/PauseController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace Skylark {

void LevelCompleteController::HandleLevelComplete() {
    const engine::Scene& scene = engine::SceneManager::GetActiveScene();
    if (restartCurrentScene) {
        engine::SceneManager::LoadScene(scene.name());
        return;
    }
    int next = scene.buildIndex() + 1;
    // Indices start at 0: with five scenes, 3 leads on to 4, while 4 gives 5, which is out of
    // range.
    if (next < engine::SceneManager::sceneCountInBuildSettings()) {
        engine::SceneManager::LoadScene(next);
        return;
    }
    StayOnLastScene();
}

void LevelCompleteController::StayOnLastScene() {
    if (auto* pause = engine::FindObjectOfType<PauseController>()) pause->Pause();
    engine::Log::Error("SKYLARK: Trying to load next scene from the last scene.");
}

void LevelCompleteController::Reflect(engine::TypeBuilder<LevelCompleteController>& type) {
    type.Field("restartCurrentScene", &LevelCompleteController::restartCurrentScene)
        .Method("HandleLevelComplete", &LevelCompleteController::HandleLevelComplete);
}

namespace {
const GameType<LevelCompleteController> registration("LevelCompleteController");
}  // namespace

}  // namespace Skylark
