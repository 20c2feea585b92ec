#include "game/services/LoadFirstScene.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"

#include "engine/core/SceneManager.h"

void LoadFirstScene::Start() {
    // The hub wakes with the game, so the player is signed in before the menu shows.
    MainManager::Instance();
    engine::SceneManager::LoadScene(buildIndex);
}

namespace {
const Skylark::GameType<LoadFirstScene> registration("LoadFirstScene");
}  // namespace
