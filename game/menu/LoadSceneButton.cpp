/*
 * Loads the scene held in sceneName when OnClick is called; the name is a reflected field, so each
 * button carries its own target.
 */
#include "game/menu/LoadSceneButton.h"

#include "game/core/GameType.h"

#include "engine/core/SceneManager.h"

void LoadSceneButton::OnClick() {
    engine::SceneManager::LoadScene(sceneName);
}

void LoadSceneButton::Reflect(engine::TypeBuilder<LoadSceneButton>& type) {
    type.Field("sceneName", &LoadSceneButton::sceneName)
        .Method("OnClick", &LoadSceneButton::OnClick);
}

namespace {
const Skylark::GameType<LoadSceneButton> registration("LoadSceneButton");
}  // namespace
