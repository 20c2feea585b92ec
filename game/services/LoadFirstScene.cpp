#include "game/services/LoadFirstScene.h"

#include "engine/core/SceneManager.h"

void LoadFirstScene::Start() { engine::SceneManager::LoadScene(buildIndex); }
