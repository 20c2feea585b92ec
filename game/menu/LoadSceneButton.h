#pragma once
// A menu button that loads a scene by name. A scene this build does not have hides its button,
// so the player never presses a way to nowhere.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

class LoadSceneButton : public engine::Behaviour {
public:
    std::string sceneName;

    void Start() override;

    void OnClick();

    static void Reflect(engine::TypeBuilder<LoadSceneButton>& type);
};
