#include "game/menu/LoadSceneButton.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

void LoadSceneButton::Start() {
    if (engine::SceneManager::IsInBuildList(sceneName)) return;
    engine::Log::Info("LoadSceneButton: this build has no scene \"" + sceneName +
                      "\"; its button is hidden.");
    gameObject().SetActive(false);
}

void LoadSceneButton::OnClick() {
    if (!engine::SceneManager::IsInBuildList(sceneName)) return;
    engine::SceneManager::LoadScene(sceneName);
}

void LoadSceneButton::Reflect(engine::TypeBuilder<LoadSceneButton>& type) {
    type.Field("sceneName", &LoadSceneButton::sceneName)
        .Method("OnClick", &LoadSceneButton::OnClick);
}

namespace {
const Skylark::GameType<LoadSceneButton> registration("LoadSceneButton");
}  // namespace
