/*
 * Reloads the active scene by name. The time scale is reset first because it outlasts a scene
 * load: restarting from a stopped game would otherwise begin the level frozen.
 */
#include "game/level/RestartLevelButton.h"

#include "game/core/GameType.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Skylark {

void RestartLevelButton::Restart() {
    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

void RestartLevelButton::Reflect(engine::TypeBuilder<RestartLevelButton>& type) {
    type.Method("Restart", &RestartLevelButton::Restart);
}

namespace {
const GameType<RestartLevelButton> registration("RestartLevelButton");
}  // namespace

}  // namespace Skylark
